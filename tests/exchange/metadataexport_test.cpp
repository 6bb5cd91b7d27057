/*
 * Checks the tab-separated metadata export on networks built in memory, and the rules for the name
 * of the file it is saved under. Nodes get their metadata through setMetaValue under numeric keys,
 * and metadataExportText turns the whole network into one string. The name tests pair
 * checkMetadataFileName, which judges what was typed, with confirmedSavePath, which completes it.
 */
#include <gtest/gtest.h>

#include "exchange/metadataexport.h"
#include "model/network.h"
#include "strings/stringids.h"

namespace {

CNetworkNode& addNode(CNetwork& network, const std::string& name, int serial)
{
    auto node = std::make_unique<CNetworkNode>();
    node->setName(name);
    node->setSerialNumber(serial);
    node->setNetwork(&network);
    network.appendNode(std::move(node));
    // The network owns the node by now and the local pointer is empty after the move, so the
    // reference has to come from the network.
    return *network.nodes().back();
}

} // namespace

TEST(MetadataExport, HeaderAndLines)
{
    CNetwork network;
    addNode(network, "Node_#0", 1);
    EXPECT_EQ(metadataExportText(network), "#NodeName\t#Serial\t#Client\t#Details\t#Contact\n"
                                           "Node_#0\t1\t\t\t\t\n");
    // The header takes 44 characters with its newline; the control character test cuts it off at
    // that offset.
    EXPECT_EQ(metadataExportText(network).find('\n') + 1, 44u);

    CNetworkNode& full = addNode(network, "Pumpe", -1);
    full.setMetaValue("154", "K-17");
    full.setMetaValue("157", "Main St 1;12345;Town");
    full.setMetaValue("156", "Mobile:0171 123;Email:a@b.de");
    network.appendNode(nullptr); // an empty slot is skipped
    const std::string text = metadataExportText(network);
    // Separators inside a value are replaced: ";" becomes "," and the ":" after a contact's kind
    // becomes a blank. A tab also follows the last field.
    EXPECT_EQ(text.substr(text.find("Pumpe")),
              "Pumpe\t-1\tK-17\tMain St 1,12345,Town\tMobile 0171 123,Email a@b.de\t\n");
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

TEST(MetadataExport, ControlCharactersInValuesBecomeBlanks)
{
    CNetwork network;
    CNetworkNode& node = addNode(network, "N\t1", 7);
    node.setMetaValue("154", "a\tb\r\nc");
    const std::string text = metadataExportText(network);
    // A raw tab or line break would shift the columns or split the row. Each such character
    // becomes one blank, so "\r\n" leaves two.
    EXPECT_EQ(text.substr(44), "N 1\t7\ta b  c\t\t\t\n");
    EXPECT_EQ(node.metaData().value("154"), "a\tb\r\nc");
}

TEST(MetadataExport, FileNameRules)
{
    // A rejection of 0 means the name is accepted, and saved is null where no path is checked.
    // Eleven characters without an extension pass, twelve do not.
    const struct {
        const char* typed;
        unsigned rejection;
        const char* saved;
    } cases[] = {
        {"MDnetwork", 0, "/d/MDnetwork.txt"},
        {"MD12345678901.txt", IDS_MAXMETADATAFILENAME, nullptr},
        {"md.txt", 0, "/d/MD.txt"},
        {"network.txt", IDS_MUSTSTARTWITHMD, nullptr},
        {"MDnet.csv", IDS_EXTMUSTBETXT, nullptr},
        {"MDnet.TXT", 0, "/d/MDnet.TXT.txt"},
        {"md_net", 0, "/d/MD_net.txt"},
        {"MD123456789", 0, "/d/MD123456789.txt"},
        {"MD1234567890", IDS_MAXMETADATAFILENAME, nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(checkMetadataFileName(c.typed), c.rejection) << c.typed;
        if (c.saved) {
            EXPECT_EQ(confirmedSavePath(std::string("/d/") + c.typed, "txt", true), c.saved);
        }
    }
    EXPECT_EQ(confirmedSavePath("/md/plan", "rfp", false), "/md/plan.rfp");
    // A folder whose name holds the extension does not stand for the file's.
    EXPECT_EQ(confirmedSavePath("/d/old.txt.d/md_net", "txt", true), "/d/old.txt.d/MD_net.txt");
    EXPECT_STREQ(metadataFileNameFallback(IDS_EXTMUSTBETXT), "Extesnion must be txt");
}
