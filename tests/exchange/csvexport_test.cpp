#include <gtest/gtest.h>

#include <algorithm>

#include "exchange/csvexport.h"
#include "exchange/metadataexport.h"
#include "exchange/nodeimport.h"
#include "model/fieldchecks.h"
#include "model/veloradoc.h"
#include "model/worldposition.h"

namespace {

// The table holds every field but the world position, which the import computes; the record is
// compared whole, so that values the table splits come back packed as they were.
void expectSameNodes(const CNetwork& a, const CNetwork& b)
{
    EXPECT_EQ(exportNodesCsv(a), exportNodesCsv(b));
    ASSERT_EQ(a.nodeCount(), b.nodeCount());
    for (int i = 0; i < a.nodeCount(); ++i) {
        EXPECT_EQ(a.node(i)->worldX(), b.node(i)->worldX());
        EXPECT_EQ(a.node(i)->worldY(), b.node(i)->worldY());
        EXPECT_EQ(a.node(i)->metaData(), b.node(i)->metaData());
    }
}

CNetwork& importFresh(CVeloraDoc& doc, const std::string& text)
{
    CNetwork& net = *doc.GetCurrentNetwork();
    NodeImport result = readNodeTable(text, net, {});
    EXPECT_TRUE(result.ok()) << describeProblems("t.csv", result.problems);
    applyNodeImport(doc, net, result);
    return net;
}

} // namespace

TEST(CsvExport, ImportExportImportGivesTheSameNodes)
{
    CVeloraDoc first;
    const CNetwork& imported = importFresh(
        first,
        "Name;Breite;L\xC3\xA4nge;Geb\xC3\xA4udetyp;Aggregation;Seriennummer;Nachname;Vorname;Stra\xC3\x9F"
        "e;PLZ;Ort;"
        "Kontakte;Aktiv;Kundennummer;Stationsadresse\n"
        "\"Z\xC3\xA4hler, Nord\";52,520008;13,404954;4;ja;4294967295;M\xC3\xBCller;Anna;\"Weg "
        "1\";10115;Berlin;"
        "\"Mobile:0171 123; a@b.de\";1;\"K \"\"7\"\"\";17\n"
        ";-33.8688;151.2093;;;;;;;;;;;;\n"
        "s\xC3\xBC"
        "d;0.00001;-0.5;2;0;3000000000;;Eva;;;\"Bad;Ems\";;0;;\n");
    ASSERT_EQ(imported.nodeCount(), 3);
    // Serial numbers are the 32 bits the node form stores, in the form's range.
    EXPECT_EQ(imported.node(0)->serialNumber(), -1);
    EXPECT_EQ(imported.node(2)->serialNumber(), storedSerialNumber(3000000000u));

    const std::string csv = exportNodesCsv(imported);
    EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(
        csv.substr(3, csv.find("\r\n") - 3),
        "name,latitude,longitude,building type,aggregation,serial number,customer id,surname,first name,"
        "street,zip code,city,contacts,station address,active");
    CVeloraDoc second;
    expectSameNodes(imported, importFresh(second, csv));
}

TEST(CsvExport, ExportsProjectNodesWithoutLosingPackedValues)
{
    CVeloraDoc doc;
    CNetwork& net = *doc.GetCurrentNetwork();
    const WorldPosition w = worldPositionOf(47.5, 8.25);
    CNetworkNode* node = doc.AddNode(net, 0, 47.5, 8.25, w.x, w.y);
    node->setMetaValue(kMetaKeyName, "Meier");                      // no "," as the grid would want
    node->setMetaValue(kMetaKeyContacts, "Email:a@b.de;Mobile:1;"); // as a project load leaves it
    const std::string csv = exportNodesCsv(net);
    EXPECT_NE(csv.find("\r\nNode_#0,47.5,8.25,0,0,1,,Meier,,,,,Mobile:1;Email:a@b.de,,\r\n"),
              std::string::npos)
        << csv;
}

// Control characters in names and metadata reach no file raw: the table shows them as "\xNN" and
// imports back as they were, the metadata file keeps one line per node.
TEST(CsvExport, ControlCharactersAreWrittenAsTheFormatsCanHoldThem)
{
    CVeloraDoc doc;
    CNetwork& network = *doc.GetCurrentNetwork();
    CNetworkNode& node = *doc.AddNode(network, 0, 47.0, 8.0, 133.0, 90.0);
    node.setName(std::string("A\x1b[31m\x07\0", 8));
    node.setMetaValue(kMetaKeyCustomerId, "K\t7\n");
    const std::string csv = exportNodesCsv(network);
    EXPECT_NE(csv.find("A\\x1b[31m\\x07\\x00"), std::string::npos) << csv;
    CVeloraDoc second;
    const CNetwork& imported = importFresh(second, csv);
    ASSERT_EQ(imported.nodeCount(), 1);
    EXPECT_EQ(imported.node(0)->name(), std::string("A\x1b[31m\x07\0", 8));
    EXPECT_EQ(imported.node(0)->metaData().value(kMetaKeyCustomerId), "K\t7\n");

    const std::string metadata = metadataExportText(network);
    EXPECT_EQ(metadata.substr(metadata.find('\n') + 1,
                              metadata.find('\t', metadata.find('\n')) - metadata.find('\n') - 1),
              "A\\x1b[31m\\x07\\x00");
    EXPECT_EQ(std::count(metadata.begin(), metadata.end(), '\n'), 2);
}
