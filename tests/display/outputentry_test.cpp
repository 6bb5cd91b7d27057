#include <gtest/gtest.h>

#include <map>

#include "display/outputentry.h"

namespace {

constexpr unsigned kResult = 1;
constexpr unsigned kFile = 2;
constexpr unsigned kOdd = 3;

// A two-language text table standing in for the string database.
struct Texts {
    std::string lang = "eng";
    std::map<std::string, std::map<unsigned, std::string>> table{
        {"eng",
         {{kResult, "Result %d from %d .\nMinimal  cut has %d edges.\nAggregation node(s)"},
          {kFile, "\nFilename: %s\nNetwork: %s\nData rate: %d Bits/s"},
          {kOdd, "100%% of %ld, %x stays, %s"}}},
        {"deu",
         {{kResult, "Ergebnis %d von %d .\nMinimaler Schnitt hat %d Kanten.\nAggregationsknoten"},
          // A translation that lost one specifier and reordered the others.
          {kFile, "\nNetz: %d Bits/s, Datei %s"},
          {kOdd, "%s"}}}};
    TextLookup lookup()
    {
        return [this](unsigned id) { return table[lang][id]; };
    }
};

} // namespace

TEST(OutputEntry, MessageKeepsOneArgumentPerSpecifierAndPieces)
{
    Texts texts;
    const COutputEntry e = COutputEntry::message(kOdd, {7L, std::string("AP-1")}, texts.lookup());
    ASSERT_EQ(e.m_Args.size(), 2u);
    EXPECT_EQ(e.m_Args[0].m_nType, COutputSubEntry::Long);
    EXPECT_EQ(e.m_Args[0].m_strValue, "7");
    EXPECT_EQ(e.m_Args[1].m_nType, COutputSubEntry::Text);
    EXPECT_EQ(e.m_Args[1].m_strValue, "AP-1");
    // "%%" and "%x" are no argument specifiers; the first piece runs up to "%ld".
    EXPECT_EQ(e.m_Pieces, (std::vector<std::string>{"100%% of %ld", ", %x stays, %s"}));
    EXPECT_EQ(e.m_strTail, "");
    EXPECT_EQ(e.render(texts.lookup()), "100% of 7, %x stays, AP-1");
}

TEST(OutputEntry, RenderFollowsTheLanguageWithTheSameNumbers)
{
    Texts texts;
    COutputPages pages;
    pages.addMessage(0, kResult, {1, 3, 5}, texts.lookup());
    pages.addText(0, "\nNode_#0, Node_#4");
    EXPECT_EQ(pages.render(0, texts.lookup()),
              "Result 1 from 3 .\nMinimal  cut has 5 edges.\nAggregation node(s)\nNode_#0, Node_#4");
    texts.lang = "deu";
    EXPECT_EQ(pages.render(0, texts.lookup()),
              "Ergebnis 1 von 3 .\nMinimaler Schnitt hat 5 Kanten.\nAggregationsknoten"
              "\nNode_#0, Node_#4");
}

TEST(OutputEntry, MismatchedTranslationNeverReadsMissingArguments)
{
    Texts texts;
    const COutputEntry file =
        COutputEntry::message(kFile, {std::string("a.rfr"), std::string("Netz"), 100}, texts.lookup());
    ASSERT_EQ(file.m_Args.size(), 3u);
    texts.lang = "deu";
    // Arguments are matched by kind in order: the first "%s" of the German text takes the
    // file name, the later ones find no place and are left out.
    EXPECT_EQ(file.render(texts.lookup()), "\nNetz: %d Bits/s, Datei a.rfr");

    // Too few arguments: the specifiers without one stay as text.
    texts.lang = "eng";
    const COutputEntry shortArgs = COutputEntry::message(kResult, {2}, texts.lookup());
    ASSERT_EQ(shortArgs.m_Args.size(), 1u);
    EXPECT_EQ(shortArgs.render(texts.lookup()),
              "Result 2 from %d .\nMinimal  cut has %d edges.\nAggregation node(s)");

    // A string given for a number specifier is read as a number.
    const COutputEntry odd = COutputEntry::message(kResult, {std::string("12"), 3, 4}, texts.lookup());
    EXPECT_EQ(odd.m_Args[0].m_strValue, "12");
}

TEST(OutputPages, PagesAreKeptPerMapTab)
{
    Texts texts;
    COutputPages pages;
    EXPECT_FALSE(pages.hasPage(1));
    EXPECT_EQ(pages.render(1, texts.lookup()), "");

    pages.addText(0, "planning");
    COutputEntryList list;
    list.push_back(COutputEntry::text("analysis "));
    list.push_back(
        COutputEntry::message(kFile, {std::string("f.rfr"), std::string("N"), 100}, texts.lookup()));
    pages.addEntries(1, std::move(list));
    EXPECT_EQ(pages.render(0, texts.lookup()), "planning");
    EXPECT_EQ(pages.render(1, texts.lookup()),
              "analysis \nFilename: f.rfr\nNetwork: N\nData rate: 100 Bits/s");

    pages.clear(0);
    EXPECT_TRUE(pages.hasPage(0));
    EXPECT_EQ(pages.render(0, texts.lookup()), "");
    EXPECT_NE(pages.render(1, texts.lookup()), "");
}
