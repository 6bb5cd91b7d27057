/*
 * Loads a small string database from XML, builds from it the labels of every building type in all
 * the languages present, and passes them to the node table import, which turns a label back into
 * the number of its type.
 */
#include <gtest/gtest.h>

#include "exchange/buildingtypelabels.h"
#include "model/network.h"
#include "strings/xmldbase.h"

TEST(BuildingTypeLabels, AnyLanguageOfTheDatabaseNamesAType)
{
    CXMLDBase database;
    ASSERT_TRUE(database.LoadDatabase(
        "<Velora><Strings><ID>IDS_WALL_ROOF</ID><deu>Dachantenne</deu><eng>Roof antenna</eng>"
        "<fra>Antenne de toit</fra></Strings><Strings><ID>IDS_WALL_MIDDLE</ID><deu>Kellerfenster</deu>"
        "<eng>Look-out basement</eng><fra>Sous-sol \xC3\xA0 fen\xC3\xAAtre</fra></Strings></Velora>"));
    const BuildingTypeLabels labels = buildingTypeLabels(database);
    EXPECT_EQ(labels[4], (std::vector<std::string>{"Dachantenne", "Roof antenna", "Antenne de toit"}));
    EXPECT_TRUE(labels[0].empty());

    CNetwork net;
    // The cells differ from the labels in case, in À and Ê as well as in the ASCII letters, so the
    // comparison has to fold accented letters too; folding ASCII alone would lose node B.
    const NodeImport result = readNodeTable("name,lat,lon,building type\nA,1,2,roof ANTENNA\nB,1,2,SOUS-SOL "
                                            "\xC3\x80 FEN\xC3\x8ATRE\nC,1,2,Dachantenne\n",
                                            net, labels);
    ASSERT_TRUE(result.ok()) << describeProblems("t", result.problems);
    EXPECT_EQ(result.nodes[0]->buildingType(), 4);
    EXPECT_EQ(result.nodes[1]->buildingType(), 1);
    EXPECT_EQ(result.nodes[2]->buildingType(), 4);
}
