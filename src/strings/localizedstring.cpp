/*
 * Turns identifiers into texts in two steps: the string table gives a name for the number, and the
 * database gives the text for that name, with the name itself as the fallback. All functions share
 * the one database object, which also holds the selected language, so a switch takes effect with
 * the next lookup.
 */
#include "strings/localizedstring.h"

#include "model/codepage.h"
#include "strings/stringtable.h"
#include "strings/xmldbase.h"

namespace {

struct LanguageEntry {
    const char* code;
    std::uint16_t langId;
};

constexpr LanguageEntry kLanguages[] = {
    {"eng", 0x0409}, {"fra", 0x040C}, {"hun", 0x000E}, {"slv", 0x0024}, {"pol", 0x0015}, {"deu", 0x0407},
};
constexpr std::uint16_t kDefaultLangId = 0x0409;

void replaceAll(std::string& text, std::string_view from, std::string_view to)
{
    // The search resumes behind the inserted text; otherwise replacing a line feed by CR-LF would
    // find its own line feed again and never end.
    for (auto pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
}

// Stored two-character sequences become control characters; a text written with bare line feeds
// gets the CR-LF breaks that multi-line controls need, while a text that spells its carriage
// returns out keeps its line feeds as they are.
void expandLineBreaks(std::string& text)
{
    replaceAll(text, "\\n", "\n");
    replaceAll(text, "\\r", "\r");
    if (text.find('\n') != std::string::npos && text.find('\r') == std::string::npos)
        replaceAll(text, "\n", "\r\n");
}

} // namespace

CXMLDBase& stringDatabase()
{
    static CXMLDBase database;
    return database;
}

std::uint16_t languageIdForCode(std::string_view code)
{
    const std::string wanted(code);
    for (const auto& entry : kLanguages)
        if (equalsNoCase(wanted, entry.code))
            return entry.langId;
    return kDefaultLangId;
}

LanguageSwitch SetLanguage(const std::string& code)
{
    auto& database = stringDatabase();
    // Compared before the new code is stored, since afterwards the two would always be equal.
    const bool changed = !equalsNoCase(database.language(), code);
    database.setLanguage(code);
    const bool loaded = database.LoadDatabase();
    return {changed, loaded};
}

std::string currentLanguage()
{
    return stringDatabase().language();
}

std::uint16_t currentLanguageId()
{
    return languageIdForCode(currentLanguage());
}

bool LoadLocalizedString(std::string& text, unsigned id)
{
    const auto stored = stringTableText(id);
    if (!stored)
        return false;
    const std::string name(*stored);
    // Starts as the name because LookupText leaves its output untouched when it finds no text for
    // the language.
    std::string result = name;
    stringDatabase().LookupText(name, result, currentLanguage());
    expandLineBreaks(result);
    text = std::move(result);
    return true;
}

std::string LoadLocalizedString(unsigned id)
{
    std::string text;
    LoadLocalizedString(text, id);
    return text;
}

std::string LookupTextByName(const std::string& name)
{
    std::string text = name;
    stringDatabase().LookupText(name, text, currentLanguage());
    return text;
}
