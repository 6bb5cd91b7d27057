#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

// The text of a string identifier in the current language (LoadLocalizedString in the program;
// tests hand in their own table).
using TextLookup = std::function<std::string(unsigned)>;

// One argument of an output message, already turned into text.
class COutputSubEntry {
public:
    enum Type : int { Int = 0, Long = 1, Text = 2 }; // "%d", "%ld", "%s"

    COutputSubEntry(Type type, std::string value) : m_nType(type), m_strValue(std::move(value)) {}

    Type m_nType;
    std::string m_strValue;
};

// A value handed to COutputEntry::message; it is formatted by the specifier it meets.
using OutputArg = std::variant<int, long, std::string>;

// One piece of the output pane's text: either a literal text, or a message given by its string
// identifier and stored arguments, so that it can be built again in another language.
class COutputEntry {
public:
    // A message entry: looks the text up, scans it for "%d", "%ld" and "%s" and keeps one
    // argument per specifier found. Arguments beyond the specifiers are dropped; specifiers
    // beyond the arguments stay unfilled.
    static COutputEntry message(unsigned id, const std::vector<OutputArg>& args, const TextLookup& lookup);
    static COutputEntry text(std::string literal);

    // The entry's text in the language that `lookup` gives now.
    std::string render(const TextLookup& lookup) const;

    bool m_bIsMessage = false;
    unsigned m_nMessageId = 0;
    std::string m_strText;
    std::vector<COutputSubEntry> m_Args;
    std::vector<std::string> m_Pieces;
    std::string m_strTail;
};

using COutputEntryList = std::vector<COutputEntry>;

// The output pane's contents: one ordered list of entries per page key. Key 0 belongs to the
// planning map tab, key 1 to the analysis map tab.
class COutputPages {
public:
    void clear(std::uint16_t key);
    void addMessage(std::uint16_t key, unsigned id, const std::vector<OutputArg>& args,
                    const TextLookup& lookup);
    void addText(std::uint16_t key, std::string text);
    void addEntries(std::uint16_t key, COutputEntryList entries);

    bool hasPage(std::uint16_t key) const { return m_Pages.count(key) != 0; }
    // The page's text built anew from its entries; empty for a page that does not exist.
    std::string render(std::uint16_t key, const TextLookup& lookup) const;

private:
    std::map<std::uint16_t, COutputEntryList> m_Pages;
};
