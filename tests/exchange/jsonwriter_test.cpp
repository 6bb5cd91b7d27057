/*
 * Checks the text that JsonWriter streams out in three ways: against a literal string, by reading
 * doubles back, and through an independent parser. Each test writes into its own
 * std::ostringstream and looks at str() once the chained calls are done.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "exchange/jsonwriter.h"
#include "model/codepage.h"

TEST(JsonWriter, NestingTextAndNumbers)
{
    std::ostringstream out;
    JsonWriter json(out);
    // The literal is split after \xDF because a hex escape takes in the hex digits that follow it,
    // and "e" is one.
    json.beginObject()
        .key("name")
        .value("Stra\xDF"
               "e \"1\"\t\x01")
        .key("list")
        .beginArray()
        .value(1)
        .value(0.1)
        .value(2.0)
        .real(2.0)
        .real(-0.5)
        .real(1e300)
        .real(100000.0)
        .value(true)
        .endArray()
        .key("empty")
        .beginObject()
        .endObject()
        .key("inf")
        .value(std::numeric_limits<double>::infinity())
        .endObject();
    // value(2.0) gives 2 while real(2.0) gives 2.0; 1e+05 gets no ".0" because the exponent
    // already marks it as a real number. JSON has no infinity, hence the null.
    EXPECT_EQ(out.str(),
              "{\"name\":\"Stra\u00DFe \\\"1\\\"\\t\\u0001\",\"list\":[1,0.1,2,2.0,-0.5,1e+300,1e+05,true],"
              "\"empty\":{},\"inf\":null}");
}

TEST(JsonWriter, DoublesReadBackExactly)
{
    for (double d : {1.0 / 3.0, 156.54321987654321, 1e-300, -2.5e17, 5e-324}) {
        std::ostringstream out;
        JsonWriter(out).value(d);
        double back = 0;
        const std::string text = out.str();
        std::from_chars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(back, d) << text;
    }
}

TEST(JsonWriter, AnyBytesGiveValidJson)
{
    // Model text: every byte, NUL and controls included. Terminal text: malformed UTF-8 (a stray
    // byte, a cut sequence, an overlong NUL, a surrogate, beyond U+10FFFF).
    std::string every;
    // The counter is an int because an unsigned char would wrap at 255 and the loop would not end.
    for (int b = 0; b < 256; ++b)
        every += static_cast<char>(b);
    const std::string malformed = "a\xFF"
                                  "b\xE2\x82"
                                  "c\xC0\x80"
                                  "d\xED\xA0\x80"
                                  "e\xF4\x90\x80\x80"
                                  "\xE2\x82\xAC";
    std::ostringstream out;
    JsonWriter(out).beginArray().value(every).utf8Value(malformed).endArray();
    const auto json = nlohmann::json::parse(out.str());
    EXPECT_EQ(json[0], cp1252ToUtf8(every));
    // Each byte of a malformed sequence gives its own U+FFFD: the cut E2 82 gives two, the
    // surrogate ED A0 80 three. The well-formed euro sign passes through.
    EXPECT_EQ(json[1], "a\uFFFD"
                       "b\uFFFD\uFFFD"
                       "c\uFFFD\uFFFD"
                       "d\uFFFD\uFFFD\uFFFD"
                       "e\uFFFD\uFFFD\uFFFD\uFFFD"
                       "\u20AC");
}
