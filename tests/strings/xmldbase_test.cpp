/*
 * Loads XML databases from bytes in memory and looks texts up by identifier and language, checking
 * both what comes back and what stays untouched. LookupText gives two answers: whether the
 * identifier exists and, through its text argument, the text if the language has one. A load
 * replaces the whole content: when it fails, the earlier database is gone and lastError() tells
 * why. The last tests feed in damaged copies of the embedded database and a very deep document.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "strings/stringtable.h"
#include "strings/xmldbase.h"

namespace {

// Besides plain entries this holds a byte order mark in front, blanks around a text, a missing
// language, one language twice, mixed content and a name with both kinds of quote.
const char* const kFixture =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Velora>\n"
    "  <Strings><ID>IDS_A</ID><deu>  Hallo \n</deu><eng>Hello</eng><fra>Bonjour</fra></Strings>\n"
    "  <Strings><ID>IDS_B</ID><deu>Nur Deutsch</deu></Strings>\n"
    "  <Strings><ID>IDS_TWICE</ID><eng>first</eng><ENG>second</ENG></Strings>\n"
    "  <Strings><ID>IDS_MIXED</ID><eng>a<b>b</b><![CDATA[&c]]> &amp; d</eng></Strings>\n"
    "  <Strings><ID>it's \"quoted\"</ID><eng>found</eng></Strings>\n"
    "</Velora>\n";

struct Lookup {
    bool found;
    std::string text;
};

// Starts from a known text, so that an entry without a text for the language shows as found but
// "unchanged".
Lookup lookup(const CXMLDBase& db, const std::string& name, const std::string& language)
{
    std::string text = "unchanged";
    const bool found = db.LookupText(name, text, language);
    return {found, text};
}

} // namespace

TEST(XMLDBase, LookupFollowsTheNameAndLanguageRules)
{
    CXMLDBase db;
    ASSERT_TRUE(db.LoadDatabase(kFixture)) << db.lastError();
    EXPECT_TRUE(db.lastError().empty());

    // IDS_MIXED joins the text of all nodes below the language element: a, then b from the nested
    // element, &c from the CDATA section, and " & d" once the entity is resolved.
    struct Case {
        const char* name;
        const char* language;
        bool found;
        const char* text;
    } cases[] = {
        {"IDS_A", "eng", true, "Hello"},
        {"IDS_A", "deu", true, "Hallo"},     // trimmed at both ends
        {"IDS_A", "FrA", true, "Bonjour"},   // language codes ignore case
        {"IDS_A", "hun", true, "unchanged"}, // identifier exists, no text for the language
        {"IDS_B", "eng", true, "unchanged"},
        {"ids_a", "eng", false, "unchanged"},  // names are case-sensitive
        {"IDS_A ", "eng", false, "unchanged"}, // and matched exactly
        {"IDS_MISSING", "eng", false, "unchanged"},
        {"", "eng", false, "unchanged"},
        {"IDS_TWICE", "eng", true, "second"}, // a later match overwrites an earlier one
        {"IDS_MIXED", "eng", true, "ab&c & d"},
        {"it's \"quoted\"", "eng", true, "found"},
    };
    for (const auto& c : cases) {
        const auto result = lookup(db, c.name, c.language);
        EXPECT_EQ(result.found, c.found) << c.name << " / " << c.language;
        EXPECT_EQ(result.text, c.text) << c.name << " / " << c.language;
    }
}

TEST(XMLDBase, QuotesInANameCannotChangeTheQuery)
{
    CXMLDBase db;
    ASSERT_TRUE(db.LoadDatabase(kFixture));
    // Pasted into the expression, each of these would select identifiers other than its own.
    for (const std::string& name : std::initializer_list<std::string>{
             "x\" or \"1\"=\"1", "IDS_A\" or ID=\"IDS_B", "x\"] | //Strings[ID=\"IDS_A", "x' or '1'='1",
             "x\" or true() or \"", std::string("IDS_A\0x", 7)}) {
        // The last name has 7 characters, a NUL after IDS_A and then x; a search that stopped at
        // the NUL would find IDS_A.
        const auto result = lookup(db, name, "eng");
        EXPECT_FALSE(result.found) << name;
        EXPECT_EQ(result.text, "unchanged") << name;
    }
}

TEST(XMLDBase, NothingIsFoundBeforeLoadingOrAfterRelease)
{
    CXMLDBase db;
    EXPECT_FALSE(db.isLoaded());
    EXPECT_FALSE(lookup(db, "IDS_A", "eng").found);
    ASSERT_TRUE(db.LoadDatabase(kFixture));
    EXPECT_TRUE(lookup(db, "IDS_A", "eng").found);
    db.ReleaseDatabase();
    EXPECT_FALSE(db.isLoaded());
    EXPECT_EQ(lookup(db, "IDS_A", "eng").text, "unchanged");
}

TEST(XMLDBase, MalformedDatabasesReportAParseErrorAndLoadNothing)
{
    // Well-formed XML is not enough: the Texts document is refused for its root name. The NUL case
    // passes its length, 8 + 1 + 9 = 18, or the string would end at the NUL.
    const std::string cases[] = {
        "",
        "\xEF\xBB\xBF",
        "no markup at all",
        "<Velora><Strings><ID>IDS_A</ID></Strings>",
        "<Velora><Strings><ID>IDS_A</IDD></Strings></Velora>",
        "<Velora></Velora><Velora/>",
        "<Texts><Strings><ID>IDS_A</ID><eng>Hello</eng></Strings></Texts>",
        std::string("<Velora>\0</Velora>", 18),
        "<?xml version=\"1.0\"?><!DOCTYPE Velora [<!ENTITY e \"x\">]><Velora><Strings>",
    };
    for (const auto& bytes : cases) {
        CXMLDBase db;
        // A good database is loaded first, to show that a failed load also drops the earlier
        // content.
        ASSERT_TRUE(db.LoadDatabase(kFixture));
        EXPECT_FALSE(db.LoadDatabase(bytes)) << bytes;
        EXPECT_FALSE(db.isLoaded()) << bytes;
        EXPECT_EQ(db.lastError().rfind("XML-Parserfehler 0x", 0), 0u) << db.lastError();
        EXPECT_NE(db.lastError().find("in der Datei [221]"), std::string::npos) << db.lastError();
        EXPECT_FALSE(lookup(db, "IDS_A", "eng").found);
    }
}

TEST(XMLDBase, ParseErrorNamesLineAndPosition)
{
    CXMLDBase db;
    // The mismatched closing tag is on the third line, counted from 1, and the message quotes that
    // line.
    EXPECT_FALSE(db.LoadDatabase("\xEF\xBB\xBF<Velora>\n  <Strings>\n    <ID>IDS_A</IDD>\n</Velora>\n"));
    EXPECT_NE(db.lastError().find("Zeile [3], Position ["), std::string::npos) << db.lastError();
    EXPECT_NE(db.lastError().find("<ID>IDS_A</IDD>"), std::string::npos) << db.lastError();
}

TEST(XMLDBase, DamagedCopiesOfTheRealDatabaseNeverCrash)
{
    const std::string real(embeddedStringDatabase());
    CXMLDBase db;
    ASSERT_TRUE(db.LoadDatabase(real)) << db.lastError();

    // Every cut before the closing root tag leaves the root unclosed.
    const auto end = real.rfind("</Velora>");
    // The step grows with the cut: every length up to 16, then steps of 2, 3 and more, so short
    // prefixes are tried densely and long ones quickly.
    for (std::size_t cut = 0; cut < end; cut += 1 + cut / 16)
        EXPECT_FALSE(db.LoadDatabase(std::string_view(real).substr(0, cut))) << cut;

    // Random damage may or may not leave a well-formed document; either way lookups stay sound.
    std::mt19937 random(2718);
    // The fixed seed gives the same 200 copies on each run, with at most 8 bytes altered in each.
    for (int round = 0; round < 200; ++round) {
        std::string damaged = real;
        for (int k = 0; k < 8; ++k)
            damaged[random() % damaged.size()] = static_cast<char>(random() % 256);
        if (db.LoadDatabase(damaged)) {
            std::string text;
            db.LookupText("IDS_UNTITLED", text, "eng");
        } else {
            EXPECT_FALSE(db.lastError().empty());
        }
    }
}

TEST(XMLDBase, DeeplyNestedTextIsReadWithoutRecursion)
{
    std::string bytes = "<Velora><Strings><ID>IDS_DEEP</ID><eng>";
    // At even 100 bytes a call, one call per level would need 20 MB of stack, more than a thread
    // usually has.
    const int depth = 200000;
    for (int i = 0; i < depth; ++i)
        bytes += "<a>";
    bytes += "deep";
    for (int i = 0; i < depth; ++i)
        bytes += "</a>";
    bytes += "</eng></Strings></Velora>";
    CXMLDBase db;
    ASSERT_TRUE(db.LoadDatabase(bytes)) << db.lastError();
    EXPECT_EQ(lookup(db, "IDS_DEEP", "eng").text, "deep");
}
