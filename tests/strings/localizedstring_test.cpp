/*
 * Checks how texts are found for the current language: a number leads through the string table to
 * a name, and the name to a text in an XML database. SetLanguage sets the language and loads the
 * database; both are global to the process, so the fixture restores them around its tests. Texts
 * fetched by number have their line breaks converted, while LookupTextByName returns them as
 * stored. A name without a database text is shown itself.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "strings/localizedstring.h"
#include "strings/xmldbase.h"

namespace {

// Every test starts from the program's own database in English.
class LocalizedString : public ::testing::Test {
protected:
    // Tests may replace or release the database while the language stays English, so this relies
    // on SetLanguage loading it again even when nothing changes.
    void SetUp() override { ASSERT_TRUE(SetLanguage("eng").loaded) << stringDatabase().lastError(); }
    void TearDown() override { SetLanguage("eng"); }
};

} // namespace

TEST(LanguageCodes, MapToTheirLanguageIdentifiersWithoutRegardToCase)
{
    struct Case {
        const char* code;
        std::uint16_t langId;
    } cases[] = {{"eng", 0x0409}, {"fra", 0x040C}, {"hun", 0x000E},    {"slv", 0x0024},
                 {"pol", 0x0015}, {"deu", 0x0407}, {"DEU", 0x0407},    {"Fra", 0x040C},
                 {"enu", 0x0409}, {"", 0x0409},    {"deutsch", 0x0409}};
    for (const auto& c : cases)
        EXPECT_EQ(languageIdForCode(c.code), c.langId) << c.code;
}

TEST_F(LocalizedString, UntitledFollowsTheLanguage)
{
    // hun and pol have no text for this entry: the lookup still succeeds and gives the name.
    struct Case {
        const char* code;
        const char* text;
    } cases[] = {{"eng", "Untitled"},  {"deu", "Unbenannt"},    {"fra", "Sans titre"},
                 {"DEU", "Unbenannt"}, {"hun", "IDS_UNTITLED"}, {"pol", "IDS_UNTITLED"}};
    for (const auto& c : cases) {
        EXPECT_TRUE(SetLanguage(c.code).loaded);
        // The code is kept as the caller spelled it, so DEU is reported back in capitals.
        EXPECT_EQ(currentLanguage(), c.code);
        EXPECT_EQ(currentLanguageId(), languageIdForCode(c.code));
        std::string text;
        EXPECT_TRUE(LoadLocalizedString(text, IDS_UNTITLED)) << c.code;
        EXPECT_EQ(text, c.text) << c.code;
        EXPECT_EQ(LoadLocalizedString(108), c.text) << c.code;
    }
}

TEST_F(LocalizedString, SwitchReportsWhetherTheLanguageChanged)
{
    // Each call builds on the language the one before it left, and ENG counts as the same language
    // as eng.
    EXPECT_FALSE(SetLanguage("eng").changed);
    EXPECT_FALSE(SetLanguage("ENG").changed);
    EXPECT_TRUE(SetLanguage("deu").changed);
    EXPECT_FALSE(SetLanguage("deu").changed);
    EXPECT_TRUE(SetLanguage("eng").changed);
}

TEST_F(LocalizedString, UnknownIdentifiersAndPlainTableTexts)
{
    // The preset text shows that a failed lookup leaves the output alone.
    std::string text = "kept";
    EXPECT_FALSE(LoadLocalizedString(text, 65000));
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(LoadLocalizedString(65000), "");

    for (const char* code : {"eng", "deu"}) {
        SetLanguage(code);
        // A name without a database text shows as the name, plain texts as stored (blanks too).
        EXPECT_EQ(LoadLocalizedString(IDS_ERRORTXT), "IDS_ERRORTXT");
        EXPECT_EQ(LoadLocalizedString(ID_INDICATOR_CAPS), "CAP");
        EXPECT_EQ(LoadLocalizedString(ID_INDICATOR_MAP), " Loading ");
    }
}

TEST_F(LocalizedString, LookupByNameKeepsStoredSequencesAndFallsBackToTheName)
{
    SetLanguage("deu");
    EXPECT_EQ(LookupTextByName("EDIT_COPY"), "&Kopieren\\tStrg+C");
    EXPECT_EQ(LookupTextByName("DEUTSCH"), "Deutsch");
    EXPECT_EQ(LookupTextByName("deutsch"), "deutsch");
    SetLanguage("fra");
    EXPECT_EQ(LookupTextByName("EDIT_COPY"), "C&opier\\tCtrl+C");
    EXPECT_EQ(LookupTextByName("IDS_BTN_CANCEL"), "Annulier");
}

TEST_F(LocalizedString, LineBreakRules)
{
    // A database of our own behind the real string table: the texts of three table entries.
    ASSERT_TRUE(stringDatabase().LoadDatabase(
        "<Velora>"
        "<Strings><ID>IDS_UNTITLED</ID><eng>first line\\nsecond line</eng></Strings>"
        "<Strings><ID>IDS_BTN_YES</ID><eng>one\\rtwo\\nthree\nfour</eng></Strings>"
        "<Strings><ID>IDS_BTN_NO</ID><eng>  \\tx\\\\ny \r\n</eng></Strings>"
        "</Velora>"));
    // A stored backslash-n becomes CR LF, as long as the text holds no backslash-r.
    EXPECT_EQ(LoadLocalizedString(IDS_UNTITLED), "first line\r\nsecond line");
    // With a backslash-r present, both sequences turn into the single characters they name, and no
    // CR is added.
    EXPECT_EQ(LoadLocalizedString(IDS_BTN_YES), "one\rtwo\nthree\nfour");
    // Blanks at both ends go, backslash-t stays, and of two backslashes before n the first stays
    // while the second forms the break with the n.
    EXPECT_EQ(LoadLocalizedString(IDS_BTN_NO), "\\tx\\\r\ny");
    EXPECT_EQ(LookupTextByName("IDS_UNTITLED"), "first line\\nsecond line");
}

TEST_F(LocalizedString, WithoutADatabaseEveryTextIsItsName)
{
    stringDatabase().ReleaseDatabase();
    EXPECT_EQ(LoadLocalizedString(IDS_UNTITLED), "IDS_UNTITLED");
    EXPECT_EQ(LookupTextByName("EDIT_COPY"), "EDIT_COPY");
    ASSERT_FALSE(stringDatabase().LoadDatabase("<Velora>"));
    EXPECT_EQ(LoadLocalizedString(IDS_BTN_NO), "IDS_BTN_NO");
}

TEST_F(LocalizedString, LookupsDuringLanguageSwitchesSeeAWholeDatabase)
{
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t)
        readers.emplace_back([&] {
            while (!stop) {
                const auto text = LoadLocalizedString(IDS_UNTITLED);
                // A reader that met a released or half-loaded database would get IDS_UNTITLED
                // here.
                if (text != "Untitled" && text != "Unbenannt")
                    ++bad;
            }
        });
    for (int i = 0; i < 40; ++i)
        SetLanguage(i % 2 ? "eng" : "deu");
    stop = true;
    for (auto& reader : readers)
        reader.join();
    EXPECT_EQ(bad, 0);
}
