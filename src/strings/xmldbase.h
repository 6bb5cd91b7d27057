#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include <pugixml.hpp>

// The localised string database: an XML document whose root holds one Strings element per
// identifier, with the children ID, deu, eng and fra. Lookups come from the user-interface
// thread, the quick start guide and the simulation thread, so every access to the document holds
// one lock; a reload builds the new document first and swaps it in under that lock, so no lookup
// ever sees a half-replaced database.
class CXMLDBase {
public:
    CXMLDBase();
    CXMLDBase(const CXMLDBase&) = delete;
    CXMLDBase& operator=(const CXMLDBase&) = delete;

    // Loads the database the program carries in itself. On a parse error the database stays
    // empty, lastError() holds the parser's message and the result is false.
    bool LoadDatabase();
    // The same from the given bytes, as they would be stored in the program (byte order mark and
    // anything else before the first "<" is skipped). Bytes of any content are safe here.
    bool LoadDatabase(std::string_view bytes);
    void ReleaseDatabase();
    bool isLoaded() const;

    // The text of the identifier `name` (matched exactly, case-sensitively) for `language`
    // (matched without regard to case), trimmed at both ends, written to `text`. True when the
    // identifier exists, even when it has no text for the language; `text` is then left as it
    // was, and so it is when the result is false.
    bool LookupText(const std::string& name, std::string& text, const std::string& language) const;

    // The code of the language last selected ("eng", "deu", ...); lookups through
    // LoadLocalizedString use it.
    std::string language() const;
    void setLanguage(const std::string& code);

    // The name under which the database is stored in the program; error messages quote it.
    const std::string& sourceName() const { return m_strSourceName; }
    // The message of the last failed load, ready to be shown to the user; empty after a success.
    std::string lastError() const;

private:
    mutable std::mutex m_Lock;
    std::unique_ptr<pugi::xml_document> m_pDocument;
    const std::string m_strSourceName = "221";
    std::string m_strLanguage;
    std::string m_strLastError;
    // The identifier name reaches the query only as the value of the variable $id, so no
    // character in a name can change what the query selects. Both are used under m_Lock.
    mutable pugi::xpath_variable_set m_Variables;
    pugi::xpath_query m_Query;
};
