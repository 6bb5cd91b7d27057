/*
 * Checks the rules for typed serial numbers, network names and network settings. A serial number
 * goes from text to an unsigned 32-bit value with a verdict, then into a signed int for storage,
 * and is turned back to unsigned for display. The name check looks through a network map but
 * leaves out the network being edited.
 */
#include <gtest/gtest.h>

#include "model/fieldchecks.h"
#include "model/veloradoc.h"

TEST(SerialNumberField, TextsAreCheckedForDigitsThenRange)
{
    struct Case {
        const char* text;
        SerialNumberCheck check;
        std::uint32_t value;
    };
    // Value 0 comes with each refusal, so only the verdict tells a refused text from a typed "0".
    // The last text would not fit 64 bits either, yet it must end as OutOfRange and not wrap to a
    // small number.
    const Case cases[] = {
        {"12", SerialNumberCheck::Accepted, 12},
        {"0", SerialNumberCheck::Accepted, 0},
        {"12a", SerialNumberCheck::ForbiddenCharacter, 0},
        {"-1", SerialNumberCheck::ForbiddenCharacter, 0},
        {" 5", SerialNumberCheck::ForbiddenCharacter, 0},
        {"4294967295", SerialNumberCheck::Accepted, 4294967295u},
        {"4294967296", SerialNumberCheck::OutOfRange, 0},
        {"99999999999999999999999", SerialNumberCheck::OutOfRange, 0},
    };
    for (const Case& c : cases) {
        const SerialNumberInput input = parseSerialNumber(c.text);
        EXPECT_EQ(input.check, c.check) << c.text;
        EXPECT_EQ(input.value, c.value) << c.text;
    }
}

TEST(SerialNumberField, LargestValueIsStoredAsMinusOneAndShownUnsigned)
{
    const SerialNumberInput input = parseSerialNumber("4294967295");
    // 4294967295 has all 32 bits set, which a signed int reads as -1. Formatting must go back
    // through unsigned, or the field would show "-1", a text the parser refuses.
    const int stored = storedSerialNumber(input.value);
    EXPECT_EQ(stored, -1);
    EXPECT_EQ(formatSerialNumber(stored), "4294967295");
    EXPECT_EQ(formatSerialNumber(17), "17");
}

TEST(NetworkNameField, OnlyOtherNetworksBlockAName)
{
    CVeloraDoc doc;
    CNetwork* first = doc.GetCurrentNetwork();
    auto second = std::make_unique<CNetwork>();
    second->setName("Second");
    CNetwork* other = doc.ensureNetworks().insert("Second", std::move(second));

    EXPECT_FALSE(isNetworkNameFree(doc.networks(), first, "Second"));
    // The network that already bears the name does not block itself, so confirming a field
    // unchanged passes.
    EXPECT_TRUE(isNetworkNameFree(doc.networks(), other, "Second"));
    EXPECT_TRUE(isNetworkNameFree(doc.networks(), first, "second")); // exact comparison
    EXPECT_TRUE(isNetworkNameFree(nullptr, first, "Second"));
}

TEST(NetworkSettingsFields, BothAggregationCountsMustLieInOneToFour)
{
    // The limits 1 and 4 are both allowed, while 0 and 5 fail. Each count is held against the
    // range and not against the other, so 2 followed by 1 passes. A violation reports the allowed
    // range, not the offending number.
    EXPECT_EQ(checkAggregationCounts({1, 1, 100, 1}), std::nullopt);
    EXPECT_EQ(checkAggregationCounts({4, 4, 65535, 0}), std::nullopt);
    EXPECT_EQ(checkAggregationCounts({2, 1, 100, 1}), std::nullopt);
    EXPECT_EQ(checkAggregationCounts({0, 1, 100, 1}), (RangeViolation{1, 4}));
    EXPECT_EQ(checkAggregationCounts({1, 5, 100, 1}), (RangeViolation{1, 4}));
}
