#include <gtest/gtest.h>

#include "model/codepage.h"

TEST(CodePage, RoundTripsEveryDefinedByte)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D)
            all += static_cast<char>(b);
    EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(all)), all);
    // The five undefined bytes too: they stand for the C1 controls of their number.
    const std::string undefined = "\x81\x8D\x8F\x90\x9D";
    EXPECT_EQ(cp1252ToUtf8(undefined), "\u0081\u008D\u008F\u0090\u009D");
    EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(undefined)), undefined);
}

TEST(CodePage, ConversionsOfKnownCharacters)
{
    EXPECT_EQ(cp1252ToUtf8("\x80 \xE4"), "\u20AC \u00E4");
    EXPECT_EQ(utf8ToCp1252("Stra\u00DFe \u20AC \u4E2D"), "Stra\xDF"
                                                         "e \x80 ?");
    // Truncated and malformed sequences become '?' instead of reading past the end.
    EXPECT_EQ(utf8ToCp1252("a\xC3"), "a?");
    EXPECT_EQ(utf8ToCp1252("\xE2\x82"), "??");
    EXPECT_EQ(utf8ToCp1252("\xFF"
                           "b"),
              "?b");
}
