#include <gtest/gtest.h>

#include "model/metadataob.h"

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
