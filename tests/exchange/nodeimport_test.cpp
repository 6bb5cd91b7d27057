/*
 * Feeds small tables held in memory to readNodeTable, as delimited text, UTF-16 or GeoJSON, and
 * checks the nodes or the problems that come back. Reading and applying are separate steps: the
 * network passed to the reader supplies taken names and defaults, and applyNodeImport then puts
 * the finished nodes into it. In the failing cases here one bad row is enough to leave the result
 * without nodes. describeProblems turns the problem list into the report text and also explains
 * failed assertions.
 */
#include <gtest/gtest.h>

#include "exchange/nodeimport.h"
#include "model/metadataob.h"
#include "model/veloradoc.h"
#include "model/worldposition.h"

namespace {

BuildingTypeLabels testLabels()
{
    // The array index is the building type stored in the node, and each entry lists the spellings
    // accepted for it. "dachantenne" in a table thus gives 4, whatever its case.
    BuildingTypeLabels labels;
    labels[0] = {"Overground room", "Oberirdischer Raum"};
    labels[1] = {"Look-out basement", "Kellerraum mit Fenster"};
    labels[2] = {"Underground cellar", "Tiefkeller"};
    labels[3] = {"External antenna", "Externe Antenne"};
    labels[4] = {"Roof antenna", "Dachantenne", "Antenne de toit"};
    return labels;
}

// Despite the name nothing is added to the network, which is const here; the new nodes stay in the
// returned result until applyNodeImport is called.
NodeImport importInto(const CNetwork& net, const std::string& text)
{
    return readNodeTable(text, net, testLabels());
}

} // namespace

TEST(NodeImport, ReadsEveryColumnInEnglishOrGerman)
{
    CNetwork net;
    // With ";" as the delimiter, the comma is free to be the decimal sign, so "52,52" reads as
    // 52.52. The contacts cell needs its quotes because it holds a semicolon itself.
    NodeImport result = importInto(
        net,
        "Name;Breitengrad;L\xC3\xA4ngengrad;Geb\xC3\xA4udetyp;Aggregationsknoten;Seriennummer;Kundennummer;"
        "Nachname;Vorname;Stra\xC3\x9F"
        "e;PLZ;Ort;Kontakte;Stationsadresse;Aktiv;Bemerkung\n"
        "Z\xC3\xA4hler 1;52,52;13,405;dachantenne;ja;4711;K-1;M\xC3\xBCller;Anna;Hauptstr. 1;10115;Berlin;"
        "\"0171 123; a@b.de\";17;nein;egal\n");
    ASSERT_TRUE(result.ok()) << describeProblems("t.csv", result.problems);
    ASSERT_EQ(result.nodes.size(), 1u);
    const CNetworkNode& n = *result.nodes[0];
    EXPECT_EQ(n.name(), "Z\xE4hler 1");
    EXPECT_DOUBLE_EQ(n.latitude(), 52.52);
    EXPECT_DOUBLE_EQ(n.longitude(), 13.405);
    // A node stores its world position beside latitude and longitude, so the import has to set
    // both and keep them in step.
    EXPECT_DOUBLE_EQ(n.worldX(), worldPositionOf(52.52, 13.405).x);
    EXPECT_DOUBLE_EQ(n.worldY(), worldPositionOf(52.52, 13.405).y);
    EXPECT_EQ(n.buildingType(), 4);
    EXPECT_TRUE(n.aggregation());
    EXPECT_EQ(n.serialNumber(), 4711);
    EXPECT_EQ(n.metaData().value(kMetaKeyCustomerId), "K-1");
    // Several columns are packed into one metadata value: surname and first name with ",", the
    // address parts with ";". That is why those characters are refused inside the single parts.
    EXPECT_EQ(n.metaData().value(kMetaKeyName), "M\xFCller,Anna");
    EXPECT_EQ(n.metaData().value(kMetaKeyAddress), "Hauptstr. 1;10115;Berlin");
    EXPECT_EQ(n.metaData().value(kMetaKeyContacts), "Mobile:0171 123;Email:a@b.de");
    EXPECT_EQ(n.metaData().value(kMetaKeyStationAddress), "17");
    EXPECT_EQ(n.metaData().value(kMetaKeyActive), "0");
    // An unknown column does not fail the import; its header is handed back so that the user can
    // be told.
    EXPECT_EQ(result.ignoredColumns, std::vector<std::string>{"Bemerkung"});
}

TEST(NodeImport, DefaultsFollowPlacedMarkers)
{
    CVeloraDoc doc;
    CNetwork& net = *doc.GetCurrentNetwork();
    doc.AddNode(net, 0, 47.0, 8.0, 0, 0); // Node_#0, serial 1
    doc.AddNode(net, 1, 47.0, 8.0, 0, 0)->setName("Pump");
    NodeImport result = importInto(net, "LAT,lon,NAME\n47.1,8.1,\n47.2,8.2,Node_#1\n47.3,8.3,\n");
    ASSERT_TRUE(result.ok()) << describeProblems("t.csv", result.problems);
    ASSERT_EQ(result.nodes.size(), 3u);
    // Unnamed rows avoid the names of the network and of the table alike.
    EXPECT_EQ(result.nodes[0]->name(), "Node_#2");
    // The second row claims Node_#1, although the unnamed first row comes before it. Default names
    // therefore depend on the names in the whole table: Node_#0 is taken by the network, Node_#1
    // by the table, and the unnamed rows get Node_#2 and Node_#3.
    EXPECT_EQ(result.nodes[1]->name(), "Node_#1");
    EXPECT_EQ(result.nodes[2]->name(), "Node_#3");
    // Two nodes are already placed, so the first row gets serial 3. The third gets 5, as the row
    // between them counts too.
    EXPECT_EQ(result.nodes[0]->serialNumber(), 3);
    EXPECT_EQ(result.nodes[2]->serialNumber(), 5);
    EXPECT_EQ(result.nodes[0]->buildingType(), 0);
    EXPECT_FALSE(result.nodes[0]->aggregation());
    EXPECT_EQ(result.nodes[0]->metaData(), CMetaDataOb());

    // Cleared here so that the check at the end shows that applyNodeImport itself marks the
    // document as changed.
    doc.SetModifiedFlag(false);
    EXPECT_EQ(applyNodeImport(doc, net, result), 3);
    ASSERT_EQ(net.nodeCount(), 5);
    EXPECT_EQ(net.node(4)->name(), "Node_#3");
    EXPECT_EQ(net.node(4)->network(), &net);
    EXPECT_TRUE(doc.IsModified());
}

TEST(NodeImport, EveryBadRowIsReportedAndNothingIsTaken)
{
    struct Case {
        const char* row;
        const char* reason;
    };
    // Each row breaks one rule, and its commas select the column in the header below: in
    // "47,8,A,,,12a" the bad text is the sixth field, the serial number. Several values lie just
    // past a limit, such as 85.06 or 4294967296, one more than 32 bits can hold. In the
    // Windows-1252 case the euro sign could be stored; the character after it cannot.
    const Case cases[] = {
        {",8,A", "missing latitude"},
        {"47,,A", "missing longitude"},
        {"north,8,A", "latitude \"north\" is not a number"},
        {"85.06,8,A", "latitude 85.06 is outside -85.05 to 85.05"},
        {"-85.1,8,A", "latitude -85.1 is outside -85.05 to 85.05"},
        {"47,180.5,A", "longitude 180.5 is outside -180 to 180"},
        {"47,8,A,garage", "unknown building type \"garage\""},
        {"47,8,A,5", "unknown building type \"5\""},
        {"47,8,A,\x1b[2J\x07",
         "unknown building type \"\\x1b[2J\\x07\""}, // a message cannot drive the terminal
        {"47,8,A,,maybe", "aggregation \"maybe\" is not 1/0, yes/no, ja/nein or true/false"},
        {"47,8,A,,,12a", "serial number \"12a\" is not a whole number from 0 to 4294967295"},
        {"47,8,A,,,99999999999", "serial number \"99999999999\" is not a whole number from 0 to 4294967295"},
        {"47,8,A,,,4294967296", "serial number \"4294967296\" is not a whole number from 0 to 4294967295"},
        {"47,8,A,,,-5", "serial number \"-5\" is not a whole number from 0 to 4294967295"},
        {"47,8,existing", "name \"existing\" is already used by a node of the network"},
        {"47,8,\"Meier, jr\",,,,,\"Meier, jr\"", "surname \"Meier, jr\" must not contain \",\""},
        {"47,8,A,,,,,,,Weg 1;b", "street \"Weg 1;b\" must not contain \";\""},
        {"47,8,A,,,,,,,,1;2", "zip code \"1;2\" must not contain \";\""},
        {"47,8,A,,,,,,,,,,,12b", "station address \"12b\" may hold digits only"},
        {"47,8,A,,,,,,,,,,,,vielleicht", "active \"vielleicht\" is not 1/0, yes/no, ja/nein or true/false"},
        {"47,8,\"Z\xE2\x82\xAC\xE4\xB8\xAD\"",
         "name \"Z\xE2\x82\xAC\xE4\xB8\xAD\" holds characters that Windows-1252 cannot store"},
        {"47,8,\"two\nlines\"", "name holds a line break or tab"},
        {"47,8,A,,,,,,,,,,,,,surplus", "more fields than the header names (16 instead of 15)"},
    };
    const std::string header = "latitude,longitude,name,building type,aggregation,serial number,customer id,"
                               "surname,first name,street,zip code,city,contacts,station address,active\n";
    CVeloraDoc doc;
    CNetwork& net = *doc.GetCurrentNetwork();
    // The table spells this name "existing", so the clash is found only if names are compared
    // without regard to case.
    doc.AddNode(net, 0, 0, 0, 0, 0)->setName("Existing");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        NodeImport result = importInto(net, header + "47,8,fine\n" + c.row + "\n");
        ASSERT_EQ(result.problems.size(), 1u) << describeProblems("t.csv", result.problems);
        EXPECT_EQ(result.problems[0].line, 3);
        EXPECT_EQ(result.problems[0].reason, c.reason);
        EXPECT_TRUE(result.nodes.empty());
        // Applying a result that has problems must leave the network as it was. The document is
        // shared by all cases, so a node slipping in here would also upset the later ones.
        EXPECT_EQ(applyNodeImport(doc, net, result), 0);
        EXPECT_EQ(net.nodeCount(), 1);
    }
}

TEST(NodeImport, ReportsAllProblemsInLineOrder)
{
    CNetwork net;
    const NodeImport result = importInto(net, "name;lat;lon\nA;x;8\nB;47;8\na;91;200\n\"open;1;2\n");
    ASSERT_EQ(result.problems.size(), 5u) << describeProblems("n.csv", result.problems);
    EXPECT_EQ(describeProblems("n.csv", result.problems),
              "n.csv line 2: latitude \"x\" is not a number\n"
              "n.csv line 4: latitude 91 is outside -85.05 to 85.05\n"
              "n.csv line 4: longitude 200 is outside -180 to 180\n"
              "n.csv line 4: name \"a\" is already used by line 2\n"
              "n.csv line 5: quoted field is not closed\n");
}

TEST(NodeImport, HeaderProblems)
{
    struct Case {
        const char* text;
        const char* reasons;
    };
    // An empty name cell is allowed, but a missing name column is a problem. "Breite" is a German
    // header for the latitude and so collides with "lat".
    for (const Case& c :
         {Case{"", "t line 1: no header line\n"},
          Case{"name,lat,lon\n", "t line 1: no nodes below the header line\n"},
          Case{"name,a,b\n1,2,3\n", "t line 1: no column for the latitude\n"
                                    "t line 1: no column for the longitude\n"},
          Case{"lat,lon,Breite\n", "t line 1: columns \"lat\" and \"Breite\" both give the latitude\n"
                                   "t line 1: no column for the name\n"}}) {
        SCOPED_TRACE(c.text);
        CNetwork net;
        EXPECT_EQ(describeProblems("t", importInto(net, c.text).problems), c.reasons);
    }
}

TEST(NodeImport, ControlCharactersAreNamedInTheReport)
{
    struct Case {
        std::string cell;
        const char* reason;
    };
    // The explicit length 3 keeps the NUL inside the string; built from the bare literal it would
    // end after "A". The tab is a control character as well but gets the wording for line breaks
    // and tabs.
    for (const Case& c : {Case{std::string("A\0B", 3), "name holds the control character U+0000"},
                          Case{"A\x1B[31m", "name holds the control character U+001B"},
                          Case{"A\x01", "name holds the control character U+0001"},
                          Case{"\"A\tB\"", "name holds a line break or tab"}}) {
        SCOPED_TRACE(c.reason);
        CNetwork net;
        const NodeImport result = importInto(net, "lat;lon;name\n47;8;" + c.cell + "\n");
        ASSERT_EQ(result.problems.size(), 1u) << describeProblems("t.csv", result.problems);
        EXPECT_EQ(result.problems[0].reason, c.reason);
    }
}

TEST(NodeImport, ReadsPointsAsGisToolsWriteThem)
{
    // GDAL's CSV of a point layer (GEOMETRY=AS_XY): X is the longitude.
    CNetwork net;
    NodeImport xy = importInto(net, "X,Y,name,serialNumber\n13.25,52.5,A,7\n");
    ASSERT_TRUE(xy.ok()) << describeProblems("t.csv", xy.problems);
    // Plain equality is enough because 13.25 and 52.5 are exact in binary, unlike the 52.52
    // compared with EXPECT_DOUBLE_EQ further up.
    EXPECT_EQ(xy.nodes[0]->longitude(), 13.25);
    EXPECT_EQ(xy.nodes[0]->latitude(), 52.5);
    EXPECT_EQ(xy.nodes[0]->serialNumber(), 7);

    // A GeoJSON point layer: typed properties under the export's names, any others left out.
    NodeImport points = importInto(net, R"({"type":"FeatureCollection","name":"nodes","features":[
        {"type":"Feature","geometry":{"type":"Point","coordinates":[13.25,52.5,34.0]},
         "properties":{"name":"Z\u00e4hler","serialNumber":12,"buildingType":4,"aggregation":true,
                       "active":false,"stationAddress":"17","zipCode":"01067","hazard":false,"index":0}},
        {"type":"Feature","geometry":{"type":"Point","coordinates":[11.5,48.125]},"properties":null}]})");
    // rowWord comes with the result, so that a report on GeoJSON counts features where one on a
    // table counts lines.
    ASSERT_TRUE(points.ok()) << describeProblems("t.geojson", points.problems, points.rowWord);
    ASSERT_EQ(points.nodes.size(), 2u);
    const CNetworkNode& a = *points.nodes[0];
    EXPECT_EQ(a.name(), "Z\xE4hler");
    EXPECT_EQ(a.longitude(), 13.25);
    EXPECT_EQ(a.latitude(), 52.5);
    EXPECT_EQ(a.serialNumber(), 12);
    EXPECT_EQ(a.buildingType(), 4);
    EXPECT_TRUE(a.aggregation());
    EXPECT_EQ(a.metaData().value(kMetaKeyActive), "0");
    EXPECT_EQ(a.metaData().value(kMetaKeyStationAddress), "17");
    // Both semicolons stay when street and city are missing, since a part is known by its
    // position. As text the zip code keeps its leading zero.
    EXPECT_EQ(a.metaData().value(kMetaKeyAddress), ";01067;");
    EXPECT_EQ(points.nodes[1]->name(), "Node_#0"); // no name: as a placed node
    // The default follows the node's position, not the highest serial so far: the first feature
    // brought 12, yet the second gets 2.
    EXPECT_EQ(points.nodes[1]->serialNumber(), 2);
    EXPECT_TRUE(points.ignoredColumns.empty()); // the exports' own columns are no strangers
}

TEST(NodeImport, TablesInUtf16WithByteOrderMark)
{
    const std::u16string table = u"name;lat;lon\nM\u00FCller \u20AC;52,5;13,25\n";
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big endian" : "little endian");
        std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (const char16_t unit : table) {
            // Splitting each unit by hand fixes the byte order of the input, whatever the machine
            // that runs the test.
            const char high = static_cast<char>(unit >> 8);
            const char low = static_cast<char>(unit & 0xFF);
            bytes += bigEndian ? std::string{high, low} : std::string{low, high};
        }
        CNetwork net;
        NodeImport result = importInto(net, bytes);
        ASSERT_TRUE(result.ok()) << describeProblems("t.csv", result.problems);
        // The euro sign U+20AC is the single byte 80 in Windows-1252, the encoding in which names
        // are stored.
        EXPECT_EQ(result.nodes.at(0)->name(), "M\xFCller \x80");
        EXPECT_EQ(result.nodes.at(0)->latitude(), 52.5);

        // A lone high surrogate and an odd byte count are broken UTF-16.
        for (const std::string& broken :
             {bytes + std::string(bigEndian ? "\xD8\x00" : "\x00\xD8", 2), bytes + "x"}) {
            const NodeImport refused = importInto(net, broken);
            ASSERT_EQ(refused.problems.size(), 1u);
            // Broken encoding concerns the text as a whole, so the problem carries 0 and no row
            // number.
            EXPECT_EQ(refused.problems[0].line, 0);
            EXPECT_EQ(refused.problems[0].reason,
                      "broken UTF-16 text (an odd number of bytes or half a surrogate pair)");
        }
    }
}

TEST(NodeImport, GeoJsonProblemsAreReportedByFeature)
{
    const std::string point =
        R"({"type":"Feature","geometry":{"type":"Point","coordinates":[8,47]},"properties":{}})";
    struct Case {
        std::string text;
        const char* report;
    };
    // Problems of the whole file are reported without a feature number; the others count from 1,
    // so the sound point is feature 1 and the bad ones are 2 to 7. The cut-off text has 8 bytes,
    // hence the error at byte 9. 1e999 is valid JSON syntax but too large for a double, and 40
    // open brackets exceed the 16 levels allowed.
    const Case cases[] = {
        {"{\"type\":", "t.geojson: not valid JSON (byte 9)\n"},
        {R"({"type":"FeatureCollection","features":[1e999]})",
         "t.geojson: not valid JSON (a number out of range)\n"},
        {R"({"type":"Feature","features":[]})", "t.geojson: not a GeoJSON FeatureCollection\n"},
        {R"({"type":"FeatureCollection","features":[]})", "t.geojson: no features\n"},
        {R"({"type":"FeatureCollection","crs":{"type":"name","properties":{"name":"urn:ogc:def:crs:EPSG::25832"}},"features":[)"
             + point + "]}",
         "t.geojson: coordinates in \"urn:ogc:def:crs:EPSG::25832\"; only WGS 84 longitude and latitude can "
         "be read\n"},
        {R"({"type":"FeatureCollection","features":[)" + std::string(40, '[') + std::string(40, ']') + "]}",
         "t.geojson: JSON nested deeper than 16 levels\n"},
        {R"({"type":"FeatureCollection","features":[)" + point + R"(,
            {"type":"Feature","geometry":{"type":"LineString","coordinates":[[8,47],[9,48]]}},
            {"type":"Feature","geometry":null},
            {"type":"Feature","geometry":{"type":"Point","coordinates":["8","47"]}},
            {"type":"Feature","geometry":{"type":"Point","coordinates":[8,47]},"properties":{"name":["A"]}},
            {"type":"Feature","geometry":{"type":"Point","coordinates":[8,95]},"properties":{"name":"B"}},
            [8,47]]})",
         "t.geojson feature 2: geometry \"LineString\" is not a point\n"
         "t.geojson feature 3: no geometry\n"
         "t.geojson feature 4: no longitude and latitude\n"
         "t.geojson feature 5: property \"name\" is neither text, a number nor a flag\n"
         "t.geojson feature 6: latitude 95 is outside -85.05 to 85.05\n"
         "t.geojson feature 7: not a Feature\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CNetwork net;
        const NodeImport result = importInto(net, c.text);
        EXPECT_EQ(describeProblems("t.geojson", result.problems, result.rowWord), c.report);
        EXPECT_TRUE(result.nodes.empty());
    }
}

TEST(NodeImport, SpreadsheetSavedWithANamedDelimiterInWindows1252)
{
    // As a spreadsheet saves it for a German Windows: "sep=;" first, Windows-1252, decimal commas;
    // the exports' "index" gives the order, and rows are counted from the file's first line.
    CNetwork net;
    const NodeImport result = importInto(net, "sep=;\r\n"
                                              "Knotenname;Breite;L\xE4nge;Seriennummer;index\r\n"
                                              "Stra\xDF"
                                              "e 2;48,25;11,5;12;1\r\n"
                                              "Ecke;48,5;11,75;13;0\r\n");
    ASSERT_TRUE(result.ok()) << describeProblems("t.csv", result.problems);
    ASSERT_EQ(result.nodes.size(), 2u);
    // "Ecke" stands second in the file but has index 0, so it comes first in the result.
    EXPECT_EQ(result.nodes[0]->name(), "Ecke");
    EXPECT_EQ(result.nodes[0]->longitude(), 11.75);
    EXPECT_EQ(result.nodes[1]->name(), "Stra\xDF"
                                       "e 2");
    EXPECT_EQ(result.nodes[1]->latitude(), 48.25);
    EXPECT_EQ(result.nodes[1]->serialNumber(), 12);
    EXPECT_TRUE(result.ignoredColumns.empty());

    const NodeImport bad = importInto(net, "sep=,\nname,lat,lon\nA,47.1,8.5\nB,91,8.6\n");
    ASSERT_EQ(bad.problems.size(), 1u);
    EXPECT_EQ(bad.problems[0].line, 4);
}
