#include <gtest/gtest.h>

#include "model/archive.h"
#include "model/metadataob.h"
#include "model/networkrecord.h"

TEST(MetaDataRecord, NewRecordHasSixEmptyKeysInOrder)
{
    CMetaDataOb record;
    EXPECT_EQ(record.keys(), (std::vector<std::string>{"154", "155", "157", "156", "158", "159"}));
    EXPECT_EQ(record.entries().size(), 6u);
    for (const auto& [key, value] : record.entries())
        EXPECT_TRUE(value.empty()) << key;
    EXPECT_EQ(record.Lookup("160"), nullptr);
}

TEST(MetaDataRecord, CopyRebuildsKeysAndTakesExtraPairs)
{
    CMetaDataOb source;
    source.SetAt("154", "K-17");
    source.SetAt("999", "extra");
    source.setKeys({"159"});
    CMetaDataOb copy;
    copy.SetAt("155", "stale");
    copy = source;
    EXPECT_EQ(copy.keys(), CMetaDataOb::defaultKeys());
    EXPECT_EQ(copy.value("154"), "K-17");
    EXPECT_EQ(copy.value("155"), "");
    EXPECT_EQ(copy.value("999"), "extra");
    CMetaDataOb constructed(source);
    EXPECT_EQ(constructed.entries(), copy.entries());
}

// A record read from a file must be written so that it reads again: pairs that repeat one key make
// a single entry, so the key list may be only as long as the distinct entries can order.
TEST(MetaDataRecord, RepeatedPairKeysReadOnlyWhenTheRecordReadsAgain)
{
    struct Case {
        std::uint32_t keys;
        std::uint32_t pairs; // each with the key "x", which makes one entry beside the six fixed ones
        bool read;
    } cases[] = {{13, 8, true}, {14, 8, false}, {7, 1, true}};
    for (const Case& c : cases) {
        CArchiveWriter w;
        w.writeCount(c.keys);
        for (std::uint32_t i = 0; i < c.keys; ++i)
            w.writeString("k" + std::to_string(i));
        w.writeCount(c.pairs);
        for (std::uint32_t i = 0; i < c.pairs; ++i) {
            w.writeString("x");
            w.writeString(std::to_string(i));
        }
        CArchiveReader r(w.bytes(), "t.rfp");
        CMetaDataOb record;
        if (!c.read) {
            EXPECT_THROW(readMetaDataRecord(r, record), ArchiveError) << c.keys << " keys";
            continue;
        }
        readMetaDataRecord(r, record);
        EXPECT_EQ(record.value("x"), std::to_string(c.pairs - 1));
        CArchiveWriter again;
        writeMetaDataRecord(again, record);
        CArchiveReader back(again.bytes(), "again.rfp");
        CMetaDataOb reread;
        readMetaDataRecord(back, reread);
        EXPECT_EQ(reread, record) << c.keys << " keys";
    }
}
