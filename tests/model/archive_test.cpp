/*
 * Pins down the byte format of CArchiveWriter and CArchiveReader. Tests write values and compare
 * the raw bytes before reading them back, or feed the reader bytes made by hand for forms and
 * errors that the writer is not asked for here. Lengths and counts start in a short form, and a
 * reserved highest value announces the next wider one. The reader takes a file name, and each read
 * a field name, which reappear in ArchiveError with the offset.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/archive.h"

namespace {

std::string bytesOf(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

} // namespace

TEST(Archive, PrimitivesRoundTripLittleEndian)
{
    CArchiveWriter w;
    w.writeInt32(-2);
    w.writeUInt16(0x1234);
    w.writeDouble(1.0);
    w.writeBool(true);
    w.writeDouble(-std::numeric_limits<double>::infinity());
    // -2 is FF FF FF FE in two's complement and is stored lowest byte first, as is 0x1234. The
    // double after them starts at byte 6, since no padding is inserted.
    EXPECT_EQ(w.bytes().substr(0, 6), bytesOf({0xFE, 0xFF, 0xFF, 0xFF, 0x34, 0x12}));
    EXPECT_EQ(w.bytes().substr(6, 8), bytesOf({0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));

    CArchiveReader r(w.bytes(), "t.rfp");
    EXPECT_EQ(r.readInt32("a"), -2);
    EXPECT_EQ(r.readUInt16("b"), 0x1234);
    EXPECT_EQ(r.readDouble("c"), 1.0);
    EXPECT_TRUE(r.readBool("d"));
    EXPECT_EQ(r.readDouble("e"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(r.remaining(), 0u);
}

TEST(Archive, AnyNonZeroByteReadsTrue)
{
    const std::string bytes = bytesOf({0x00, 0x02, 0xFF});
    CArchiveReader r(bytes, "t.rfp");
    EXPECT_FALSE(r.readBool("x"));
    EXPECT_TRUE(r.readBool("x"));
    EXPECT_TRUE(r.readBool("x"));
}

TEST(Archive, CountForms)
{
    CArchiveWriter w;
    // 0xFFFE is the largest count in two bytes. 0xFFFF is the mark for the longer form, so that
    // value itself takes the mark followed by four bytes: FF FF, then FF FF 00 00.
    w.writeCount(0xFFFE);
    w.writeCount(0xFFFF);
    EXPECT_EQ(w.bytes(), bytesOf({0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0}));
    CArchiveReader r(w.bytes(), "t.rfp");
    EXPECT_EQ(r.readCount("n"), 0xFFFEu);
    EXPECT_EQ(r.readCount("n"), 0xFFFFu);
}

TEST(Archive, StringPrefixFormsRoundTrip)
{
    struct Case {
        std::size_t length;
        std::string prefix;
    };
    // One byte holds lengths up to 254, and FF announces two more: 300 is 0x012C, so FF 2C 01. The
    // two-byte form ends at 0xFFFD because FF FE FF marks a wide string; from 0xFFFE on, FF FF FF
    // and four bytes follow.
    const Case cases[] = {
        {0, bytesOf({0x00})},
        {254, bytesOf({0xFE})},
        {255, bytesOf({0xFF, 0xFF, 0x00})},
        {300, bytesOf({0xFF, 0x2C, 0x01})},
        {0xFFFD, bytesOf({0xFF, 0xFD, 0xFF})},
        {0xFFFE, bytesOf({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
    };
    for (const Case& c : cases) {
        const std::string text(c.length, 'x');
        CArchiveWriter w;
        w.writeString(text);
        EXPECT_EQ(w.bytes().substr(0, c.prefix.size()), c.prefix) << c.length;
        EXPECT_EQ(w.bytes().size(), c.prefix.size() + c.length);
        CArchiveReader r(w.bytes(), "t.rfp");
        EXPECT_EQ(r.readString("s"), text);
        EXPECT_EQ(r.remaining(), 0u);
    }
}

TEST(Archive, ReadsTheSixtyFourBitLengthForm)
{
    // Each form is escaped by all its bits being set: one byte, two bytes, four bytes, and then
    // the eight bytes that hold the real length, 3.
    std::string bytes = bytesOf({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 0, 0, 0, 0});
    bytes += "abc";
    CArchiveReader r(bytes, "t.rfp");
    EXPECT_EQ(r.readString("s"), "abc");
}

TEST(Archive, WideStringsBecomeWindows1252)
{
    // "Ä€中" and a surrogate pair (U+1F600): Ä and € have a place in the code page, the rest not.
    std::string bytes =
        bytesOf({0xFF, 0xFE, 0xFF, 5, 0xC4, 0x00, 0xAC, 0x20, 0x2D, 0x4E, 0x3D, 0xD8, 0x00, 0xDE});
    CArchiveReader r(bytes, "t.rfp");
    // Five 16-bit units give four characters, as the surrogate pair becomes a single question
    // mark.
    EXPECT_EQ(r.readString("s"), "\xC4\x80??");
    // The long form after the marker counts 16-bit characters.
    std::string longForm = bytesOf({0xFF, 0xFE, 0xFF, 0xFF, 0x01, 0x00, 'A', 0x00});
    CArchiveReader r2(longForm, "t.rfp");
    EXPECT_EQ(r2.readString("s"), "A");
}

TEST(Archive, LyingLengthsNameFileOffsetAndField)
{
    struct Case {
        std::string bytes;
        std::size_t offset;
    };
    const Case cases[] = {
        {bytesOf({0x00, 0x05, 'a', 'b'}), 1},                           // 5 characters, 2 present
        {bytesOf({0x00, 0xFF, 0x2C, 0x01, 'a'}), 1},                    // 300 characters
        {bytesOf({0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), 1}, // 2 GiB
        {bytesOf({0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 1, 1, 1, 1, 1, 1, 1}), 1},
        {bytesOf({0x00, 0xFF, 0xFE, 0xFF, 0x02, 'a', 0, 'b'}), 1}, // wide: 4 bytes needed, 3 present
        {bytesOf({0x00, 0xFF}), 2},                                // prefix cut short
    };
    for (const Case& c : cases) {
        CArchiveReader r(c.bytes, "plan.rfp");
        // Moves past the first byte, so the string begins at offset 1. A length that promises too
        // much is reported there, at its prefix, while a prefix cut short is reported at 2, where
        // its next byte would be.
        r.readBool("first");
        try {
            r.readString("node name");
            ADD_FAILURE() << "accepted a lying string";
        } catch (const ArchiveError& e) {
            EXPECT_EQ(e.offset(), c.offset);
            EXPECT_EQ(e.field(), "node name");
            EXPECT_NE(std::string(e.what()).find("plan.rfp: byte " + std::to_string(c.offset)),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST(Archive, RequireItemsRefusesCountsBeyondTheEnd)
{
    const std::string bytes(10, '\0');
    // Ten bytes hold five items of two bytes but not six, which would need twelve.
    CArchiveReader r(bytes, "t.rfp");
    EXPECT_NO_THROW(r.requireItems(5, 2, "nodes", 0));
    EXPECT_THROW(r.requireItems(6, 2, "nodes", 0), ArchiveError);
    EXPECT_THROW(r.readBytes(11, "block"), ArchiveError);
    // Succeeds only if the refused calls above consumed nothing. It leaves two of the ten bytes,
    // too few for a second double.
    r.readDouble("x");
    EXPECT_THROW(r.readDouble("y"), ArchiveError);
}
