/*
 * Feeds literal CSV text to readCsv and compares the delimiter, records, line numbers and problems
 * of the table that comes back. Bad input is reported in that table, with a line and a reason,
 * beside the records that could still be read. The quoting of csvField, used for writing, is
 * tested apart from the reader.
 */
#include <gtest/gtest.h>

#include "exchange/csvtext.h"

namespace {

std::vector<std::string> fieldsOf(const CsvTable& table, size_t record)
{
    return table.records.at(record).fields;
}

} // namespace

TEST(CsvText, DetectsTheDelimiterOfTheHeaderLine)
{
    struct Case {
        const char* text;
        char delimiter;
    };
    // Only the header decides: the decimal comma of "1,5" in a data line has no say, and neither
    // has a semicolon inside quotes. A header without any delimiter gives the comma.
    for (const Case& c : {Case{"a,b,c\n1,2,3\n", ','}, Case{"a;b;c\n1,5;2;3\n", ';'},
                          Case{"a\tb\n1;2\t3\n", '\t'}, Case{"\"x;y\",b,c\n", ','}, Case{"single\n", ','}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readCsv(c.text).delimiter, c.delimiter);
    }
}

TEST(CsvText, SplitsQuotedFieldsAndCountsLines)
{
    const CsvTable table =
        readCsv("name;note\r\n\"a;b\";\"say \"\"hi\"\"\"\r\n\r\n\"two\nlines\";x\r\nlast;\n;;\n");
    ASSERT_TRUE(table.problems.empty());
    ASSERT_EQ(table.records.size(), 4u); // the blank line and the line of empty fields are left out
    EXPECT_EQ(fieldsOf(table, 1), (std::vector<std::string>{"a;b", "say \"hi\""}));
    // A record carries the line it starts on. The blank line is 3, the quoted field covers 4 and
    // 5, so "last" starts on 6.
    EXPECT_EQ(table.records[2].line, 4);
    EXPECT_EQ(fieldsOf(table, 2), (std::vector<std::string>{"two\nlines", "x"}));
    EXPECT_EQ(table.records[3].line, 6);
    EXPECT_EQ(fieldsOf(table, 3), (std::vector<std::string>{"last", ""}));
}

TEST(CsvText, DecodesUtf8WithOrWithoutMarkAndWindows1252)
{
    EXPECT_EQ(fieldsOf(readCsv("\xEF\xBB\xBFStra\xC3\x9F"
                               "e\n"),
                       0)[0],
              "Stra\xC3\x9F"
              "e");
    EXPECT_EQ(fieldsOf(readCsv("Stra\xC3\x9F"
                               "e\n"),
                       0)[0],
              "Stra\xC3\x9F"
              "e");
    // The byte DF followed by "e" is not valid UTF-8, so the text is read as Windows-1252, where
    // 80 is the euro sign.
    EXPECT_EQ(fieldsOf(readCsv("Stra\xDF"
                               "e \x80\n"),
                       0)[0],
              "Stra\xC3\x9F"
              "e \xE2\x82\xAC");
}

TEST(CsvText, ReportsBrokenQuotingWithItsLine)
{
    struct Case {
        const char* text;
        int line;
        const char* reason;
        size_t recordsKept;
    };
    for (const Case& c :
         {Case{"a,b\nx\"y,1\nok,2\n", 2, "quote inside a field that does not start with a quote", 2},
          Case{"a,b\n\"x\"y,1\nok,2\n", 2, "text after the closing quote of a field", 2},
          Case{"a,b\nok,1\n\"open,2\nmore\n", 3, "quoted field is not closed", 2}}) {
        SCOPED_TRACE(c.text);
        const CsvTable table = readCsv(c.text);
        ASSERT_EQ(table.problems.size(), 1u);
        EXPECT_EQ(table.problems[0].line, c.line);
        EXPECT_EQ(table.problems[0].reason, c.reason);
        EXPECT_EQ(table.records.size(), c.recordsKept);
    }
}

TEST(CsvText, RefusesOversizedInput)
{
    EXPECT_EQ(readCsv(std::string(kCsvMaxBytes + 1, 'a')).problems.at(0).line, 0);
    const CsvTable longField = readCsv("a\n" + std::string(kCsvMaxFieldBytes + 1, 'x') + "\nb\n");
    EXPECT_EQ(longField.problems.at(0).line, 2);
    EXPECT_EQ(longField.records.size(), 2u);
    std::string wide(kCsvMaxFields + 1, ',');
    EXPECT_EQ(readCsv("a\n" + wide + "x\n").problems.at(0).reason, "more than 64 fields");
    std::string tall;
    // The loop runs once more than the limit allows, so the problem falls on the last line.
    for (size_t i = 0; i <= kCsvMaxRecords; ++i)
        tall += "1\n";
    EXPECT_EQ(readCsv(tall).problems.at(0).line, static_cast<int>(kCsvMaxRecords + 1));
    // Mostly empty fields: the table stops at its field budget, keeping the records before it.
    const std::string sparseLine = "x" + std::string(kCsvMaxFields - 1, ',') + "\n";
    // The "x" keeps a line from being left out as empty. Lines are added until their fields exceed
    // the budget, which makes the last line the one that does not fit.
    std::string sparse;
    while (sparse.size() / sparseLine.size() * kCsvMaxFields <= kCsvMaxCells)
        sparse += sparseLine;
    const CsvTable budget = readCsv(sparse);
    EXPECT_EQ(budget.records.size(), kCsvMaxCells / kCsvMaxFields);
    EXPECT_EQ(budget.problems.at(0).reason, "more than 2000000 fields in the table");
}

TEST(CsvText, QuotesOnlyWhatNeedsIt)
{
    EXPECT_EQ(csvField("plain text", ','), "plain text");
    EXPECT_EQ(csvField("a,b", ','), "\"a,b\"");
    EXPECT_EQ(csvField("a,b", ';'), "a,b");
    EXPECT_EQ(csvField("say \"hi\"\n", ';'), "\"say \"\"hi\"\"\n\"");
}
