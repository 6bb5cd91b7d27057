/*
 * Checks generate-example from two sides: its files must equal the committed examples byte for
 * byte, and what the project and DI readers make of them must fit together. The committed project
 * is also taken through CSV export and import, bad settings must be refused, and the link metrics
 * of a town of 400 nodes are computed anew to measure its minimal cut. A change to what the
 * generator writes therefore needs new files in examples/ as well.
 */
#include "clifixture.h"

#include "analysis/difile.h"
#include "engine/channelmodel.h"
#include "engine/linkmetrics.h"
#include "engine/minimalcut.h"
#include "engine/simulationinputs.h"
#include "exchange/csvexport.h"
#include "model/networksmap.h"
#include "model/projectfile.h"
#include "model/safefile.h"
#include "model/veloradoc.h"

namespace {

class GenerateExample : public CliFixture {};

std::string committed(const std::string& name)
{
    return readFileBytes(std::string(VELORA_SOURCE_DIR) + "/examples/" + name);
}

} // namespace

TEST_F(GenerateExample, MakesTheCommittedSampleProjectAndDiFile)
{
    ASSERT_EQ(run({"generate-example", m_Dir.string()}), ExitDone) << m_Err.str();
    // The files in examples/ are exactly what the generator makes.
    EXPECT_EQ(read("town.rfp"), committed("town.rfp"));
    EXPECT_EQ(read("town_DAG.csv"), committed("town_DAG.csv"));

    CVeloraDoc doc;
    ASSERT_EQ(OnOpenDocument(doc, path("town.rfp")), DocumentFileKind::Project);
    CNetwork* net = doc.GetCurrentNetwork();
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(net->nodeCount(), 24);
    EXPECT_EQ(aggregationNodeIndices(*net).n_elem, 3u);
    for (int i = 0; i < net->nodeCount(); ++i) {
        EXPECT_FALSE(net->node(i)->metaData().value("154").empty());
        EXPECT_NE(net->node(i)->metaData().value("156").find("Email:"), std::string::npos);
    }

    // Every device of the DI-file is a planned node; the flagged nodes are its aggregation nodes.
    const auto records = parseDIText(ReadDIFile(path("town_DAG.csv")));
    ASSERT_EQ(records.size(), 24u);
    int roots = 0;
    for (const auto& record : records) {
        EXPECT_GE(net->FindNodeBySerial(record.clientSerial), 0);
        // A parent serial of 0 marks a device without a parent. Such a device must be a flagged
        // node, and the count of 3 matches the three aggregation nodes found above.
        if (record.parentSerial == 0) {
            ++roots;
            EXPECT_TRUE(net->node(net->FindNodeBySerial(record.clientSerial))->aggregation());
        }
    }
    EXPECT_EQ(roots, 3);
}

TEST_F(GenerateExample, SampleProjectSurvivesItsOwnCsvRoundTrip)
{
    const std::string sample = std::string(VELORA_SOURCE_DIR) + "/examples/town.rfp";
    ASSERT_EQ(run({"export-csv", sample, "--output", path("town.csv")}), ExitDone) << m_Err.str();
    ASSERT_EQ(run({"import-nodes", path("town.csv"), "--output", path("again.rfp")}), ExitDone)
        << m_Err.str();
    EXPECT_EQ(m_Err.str(), "");

    CVeloraDoc original;
    CVeloraDoc imported;
    OnOpenDocument(original, sample);
    OnOpenDocument(imported, path("again.rfp"));
    const CNetwork& a = *original.GetCurrentNetwork();
    const CNetwork& b = *imported.GetCurrentNetwork();
    // The loop below indexes both networks by the count of a, so a mismatch has to stop the test
    // here.
    ASSERT_EQ(b.nodeCount(), a.nodeCount());
    EXPECT_EQ(exportNodesCsv(b), exportNodesCsv(a));
    for (int i = 0; i < a.nodeCount(); ++i) {
        // Compared outright, since equal CSV texts prove only what the CSV columns hold. EXPECT_EQ
        // on the doubles allows no rounding.
        EXPECT_EQ(b.node(i)->metaData(), a.node(i)->metaData());
        EXPECT_EQ(b.node(i)->worldX(), a.node(i)->worldX());
    }
}

TEST_F(GenerateExample, RejectsBadSettings)
{
    EXPECT_EQ(run({"generate-example"}), ExitUsage);
    EXPECT_EQ(run({"generate-example", m_Dir.string(), "--nodes", "many"}), ExitUsage);
    EXPECT_EQ(run({"generate-example", m_Dir.string(), "--nodes", "1"}), ExitUsage);
    // A plain file in the middle of the path keeps the folder from being created. The arguments
    // themselves are well formed, so the status is bad input and not usage.
    writeFileSafely(path("taken"), "a file, not a folder");
    EXPECT_EQ(run({"generate-example", (m_Dir / "taken" / "folder").string()}), ExitBadInput);
}

// A town too large to be robust by chance is mended, in a folder that is made for it.
TEST_F(GenerateExample, LargeTownIsRobustInANewFolder)
{
    const std::string folder = (m_Dir / "district" / "north").string();
    ASSERT_EQ(run({"generate-example", folder, "--nodes", "400", "--flagged", "4"}), ExitDone) << m_Err.str();
    CVeloraDoc doc;
    ASSERT_EQ(OnOpenDocument(doc, folder + "/town.rfp"), DocumentFileKind::Project);
    const CNetwork& net = *doc.GetCurrentNetwork();
    EXPECT_EQ(net.nodeCount(), 400);
    // The metrics are computed from the saved project and not taken from the generator, so the cut
    // of at least 5 holds for what a user would load.
    const SimulationInputs in = buildSimulationInputs(net);
    const arma::mat metrics =
        ComputeLinkMetrics(ComputeChannelMatrix(in.nodePositions, in.nodeAttenuations, in.nodeTypes),
                           makeSimulationParameters(in.bandwidthHz));
    EXPECT_GE(ComputeMinimalCut(metrics, goodLinkLimit).size(), 5u);
    EXPECT_FALSE(readFileBytes(folder + "/town_DAG.csv").empty());
}
