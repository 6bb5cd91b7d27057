#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "strings/stringids.h"

class CXMLDBase;

// The string database of the process. The application object loads it through SetLanguage at
// start-up and releases it at exit; until then every text shows its identifier name.
CXMLDBase& stringDatabase();

// The Windows language identifier (LANGID) of a language code, compared without regard to case:
// eng 0x0409, fra 0x040C, hun 0x000E, slv 0x0024, pol 0x0015, deu 0x0407, any other 0x0409.
std::uint16_t languageIdForCode(std::string_view code);

struct LanguageSwitch {
    bool changed; // the code differs from the one selected before (without regard to case)
    bool loaded;  // the database loaded; otherwise stringDatabase().lastError() says why
};

// Selects the language of every later lookup and reloads the database. The database has texts
// for "deu", "eng" and "fra"; with any other code every text shows its identifier name. The
// caller relabels the menu bar always, and the panes and views when `changed` is set.
LanguageSwitch SetLanguage(const std::string& code);
std::string currentLanguage();
std::uint16_t currentLanguageId();

// The text of a numeric string identifier in the current language, as UTF-8. The string table
// gives the identifier's name (or a plain text, shown as stored); the database text in the
// current language replaces it when there is one. Stored backslash-n and backslash-r become line
// feed and carriage return; a text with line feeds but no carriage return gets CR-LF line breaks.
// Backslash-t stays for the menu code. False, and `text` unchanged, when the table has no entry.
bool LoadLocalizedString(std::string& text, unsigned id);
// The same, with an empty text for an identifier that the table does not have.
std::string LoadLocalizedString(unsigned id);
// That lookup as one function object, for the code that is handed a way to look texts up.
inline constexpr auto localizedText = [](unsigned id) { return LoadLocalizedString(id); };

// The database text of an identifier name in the current language, as stored (line-break
// sequences untouched), or the name itself when the database has none. For the menu bar and the
// navigation pane, which know their texts by name.
std::string LookupTextByName(const std::string& name);
