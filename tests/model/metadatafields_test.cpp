/*
 * Checks the conversions between one stored text and the separate fields shown for it. Names part
 * at a comma, addresses at semicolons, and contacts at semicolons and then at a colon. Splitting
 * and joining are not exact inverses: outer blanks can vanish, incomplete text gives empty fields,
 * and contacts change their order.
 */
#include <gtest/gtest.h>

#include "model/metadatafields.h"

TEST(MetadataFields, NameSplitsAtTheFirstCommaAndJoinsWithoutBlank)
{
    const PersonName name = splitName(" Muster , Hans,Peter ");
    EXPECT_EQ(name.surname, "Muster");
    EXPECT_EQ(name.firstName, "Hans,Peter");
    // Without a comma neither part is filled, so joining yields a bare "," and the original text
    // cannot be recovered from the parts.
    const PersonName none = splitName("Muster Hans");
    EXPECT_EQ(none.surname, "");
    EXPECT_EQ(none.firstName, "");
    EXPECT_EQ(joinName(none), ",");
    EXPECT_EQ(joinName({"Muster", "Hans"}), "Muster,Hans");
}

TEST(MetadataFields, AddressHasStreetZipAndCity)
{
    const PostalAddress full = splitAddress("Main St 1;12345;Town");
    EXPECT_EQ(full.street, "Main St 1");
    EXPECT_EQ(full.zipCode, "12345");
    EXPECT_EQ(full.city, "Town");
    EXPECT_EQ(joinAddress(full), "Main St 1;12345;Town");

    // With only two parts the second is taken as the city, and the zip code stays empty.
    const PostalAddress noZip = splitAddress("Main St 1;Town");
    EXPECT_EQ(noZip.street, "Main St 1");
    EXPECT_EQ(noZip.zipCode, "");
    EXPECT_EQ(noZip.city, "Town");

    // A single part is not even kept as the street, but joining still writes both separators.
    const PostalAddress none = splitAddress("Main St 1");
    EXPECT_EQ(none.street, "");
    EXPECT_EQ(none.city, "");
    EXPECT_EQ(joinAddress(none), ";;");
}

TEST(MetadataFields, ContactsAreListedInReverseSoShowAndSaveReversesThem)
{
    // Since each split reverses the list, splitting the joined text once more brings back the
    // stored order.
    const std::string stored = "Mobile:0171 123;Email:a@b.de";
    const std::vector<ContactEntry> shown = splitContacts(stored);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], (ContactEntry{"Email", "a@b.de"}));
    EXPECT_EQ(shown[1], (ContactEntry{"Mobile", "0171 123"}));
    EXPECT_EQ(joinContacts(shown), "Email:a@b.de;Mobile:0171 123");

    // The normalised form of a loaded project ends every entry with ";".
    EXPECT_EQ(splitContacts("Mobile:1; Email:x@y ;").front(), (ContactEntry{"Email", "x@y"}));
}

TEST(MetadataFields, ContactWithoutTypeIsEmailOrMobile)
{
    // With no type before a colon, the entry holding "@" becomes Email and the other one Mobile.
    const std::vector<ContactEntry> shown = splitContacts(" x@y.de ;0171 ");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], (ContactEntry{"Mobile", "0171 "})) << "the rest is not trimmed";
    EXPECT_EQ(shown[1], (ContactEntry{"Email", "x@y.de"}));
    EXPECT_TRUE(splitContacts("").empty());
    EXPECT_EQ(joinContacts({}), "");
}

TEST(MetadataFields, GridChecksAndMenuTexts)
{
    // The comma decides here, the same one splitName needs to fill its two parts.
    EXPECT_TRUE(isGridNameAccepted("Muster, Hans"));
    EXPECT_FALSE(isGridNameAccepted("Muster Hans"));
    EXPECT_TRUE(isActiveValue("1"));
    EXPECT_TRUE(isActiveValue("2"));
    EXPECT_FALSE(isActiveValue("0"));
    EXPECT_FALSE(isActiveValue(""));

    // The literal holds a backslash and the letter t, not a tab character. The text is cut there,
    // and the "&" goes even from the middle of a word.
    EXPECT_EQ(editMenuText("&Copy\\tCtrl+C"), "Copy");
    EXPECT_EQ(editMenuText("C&opier\\tCtrl+C"), "Copier");
    EXPECT_EQ(editMenuText("Paste"), "Paste");
}
