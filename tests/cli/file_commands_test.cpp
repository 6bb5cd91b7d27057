/*
 * Runs the inspect, di and export commands inside the test process through runCli and compares
 * exit status, output streams and written files with expected text. A test builds its project with
 * the document model, saves it in its own folder and hands the commands the path, so saving and
 * loading are exercised too. The expected texts depend on the values project() gives its nodes, so
 * the two have to change together. Each run replaces the captured output of the one before.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/clicommand.h"
#include "cli/clirun.h"
#include "model/projectfile.h"
#include "model/safefile.h"
#include "model/veloradoc.h"
#include "results/resultsfile.h"

namespace {

class FileCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One folder per test: CTest runs the tests of this fixture side by side.
        m_Dir = std::filesystem::path(VELORA_BINARY_DIR) / "test-file-commands"
                / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // There is no TearDown, so the files of an earlier run may still be here. A leftover
        // e.csv, for one, would break the check that a refused export writes nothing.
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
    }

    std::string path(const std::string& name) const { return (m_Dir / name).string(); }

    std::string write(const std::string& name, const std::string& bytes) const
    {
        writeFileSafely(path(name), bytes);
        return path(name);
    }

    int run(const std::vector<std::string>& args)
    {
        m_Out.str({});
        m_Err.str({});
        return runCli(args, m_Out, m_Err);
    }

    // A project whose current network "Nord" holds nodes with the given serial numbers.
    std::string project(const std::string& name, std::initializer_list<int> serials)
    {
        CVeloraDoc doc;
        CNetwork* network = doc.GetCurrentNetwork();
        doc.RenameNetwork(*network, "Nord");
        int i = 0;
        for (int serial : serials) {
            CNetworkNode* node = doc.AddNode(*network, i, 50.5 + i, 8.25 + i, 133.875 + i * 0.001, 86.5);
            node->setSerialNumber(serial);
            // The escape ends before the l, which is no hex digit, and leaves the single Latin-1
            // byte FC for ü. JSON output is expected to carry it as UTF-8, the metadata export as
            // the same single byte.
            node->setName(i == 0 ? "M\xFCller" : "N" + std::to_string(i));
            node->setAggregation(i == 0);
            node->setBuildingType(1);
            ++i;
        }
        // An empty list leaves no node 0 to fill. The value holds three parts split by semicolons,
        // which inspect shows as street, zipCode and city and export-metadata joins with commas.
        if (serials.size() > 0)
            network->node(0)->setMetaValue("157", "Main St 1;12345;Town");
        OnSaveDocument(doc, path(name));
        return path(name);
    }

    std::filesystem::path m_Dir;
    std::ostringstream m_Out;
    std::ostringstream m_Err;
};

// Node 0 of project() with serial 107, as both JSON inspect tests expect it. Only key 157 is set
// there, yet keys 154 to 159 are all listed, the others empty.
const char* const kNodeJson =
    R"({"name":"Müller","serial":107,"buildingType":1,"aggregation":true,"latitude":50.5,"longitude":8.25,)"
    R"("worldX":133.875,"worldY":86.5,"metadata":{"154":"","155":"","156":"","157":"Main St 1;12345;Town",)"
    R"("158":"","159":""},"customerId":"","surname":"","firstName":"","street":"Main St 1","zipCode":"12345",)"
    R"("city":"Town","contacts":"","stationAddress":"","active":""})";

} // namespace

TEST_F(FileCommands, InspectProjectJson)
{
    const std::string file = project("p.rfp", {107});
    ASSERT_EQ(run({"inspect", file, "--json"}), ExitDone) << m_Err.str();
    EXPECT_EQ(m_Out.str(),
              R"({"file":")" + file
                  + R"(","fileVersion":1.02,"networks":[{"key":"Nord","name":"Nord","minAggNodes":1,)"
                  + R"("maxAggNodes":1,"dataRate":100,"frequencyBand":1,"current":true,"nodes":[)" + kNodeJson
                  + "]}]}\n");
    ASSERT_EQ(run({"inspect", file}), ExitDone);
    EXPECT_EQ(m_Out.str(),
              file + ": project, file version 1.02, 1 networks\n  network \"Nord\": 1 nodes, current\n");
}

TEST_F(FileCommands, InspectResultsJson)
{
    CVeloraDoc doc;
    OnOpenDocument(doc, project("p.rfp", {107}));
    // One row of four cells: 0 gives apIndices [0], 0.1 gives finalLongestQueue, and the two 1x1
    // matrices between them are reported by shape alone, so their values do not show.
    ResultsTable table(1, 4);
    table.set(0, 0, arma::mat{0.0});
    table.set(0, 1, arma::mat(1, 1, arma::fill::value(1.0)));
    table.set(0, 2, arma::mat(1, 1, arma::fill::zeros));
    table.set(0, 3, arma::mat{0.1});
    saveResultsFile(path("r.rfr"), table, arma::mat{1.0}, *doc.GetCurrentNetwork());
    ASSERT_EQ(run({"inspect", path("r.rfr"), "--json"}), ExitDone) << m_Err.str();
    EXPECT_EQ(m_Out.str(), R"({"file":")" + path("r.rfr")
                               + R"(","fileVersion":1.02,"rows":[{"apIndices":[0],"finalLongestQueue":0.1,)"
                               + R"("linkMetricsShape":[1,1],"linkFlowsShape":[1,1]}],"rankVector":[1],)"
                               + R"("network":{"name":"Nord","minAggNodes":1,"maxAggNodes":1,"dataRate":100,)"
                               + R"("frequencyBand":1,"current":true,"nodes":[)" + kNodeJson + "]}}\n");
}

TEST_F(FileCommands, InspectErrorsNameTheFileAndTheExitStatusSaysWhy)
{
    const std::string good = readFileBytes(project("p.rfp", {107}));
    // The files are written while this table is built. bad.rfr has 25 bytes of a good project, a
    // two-byte block size of 15 and a block of 15 bytes: a header line of 13 and then zz. The
    // block starts at byte 27, so the error is expected at 27 + 13 = 40. The length 17 is passed
    // because the zero byte would otherwise end the literal.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {{"inspect"}, ExitUsage, "give one project or results file"},
        {{"inspect", "a.rfp", "--xml"}, ExitUsage, "unknown option --xml"},
        {{"inspect", path("none.rfp")}, ExitBadInput, "none.rfp"},
        {{"inspect", write("cut.rfp", good.substr(0, good.size() - 4))}, ExitBadInput, "cut.rfp: byte "},
        {{"inspect", write("plan.txt", "234;107;\n")}, ExitBadInput, "plan.txt is neither a project"},
        {{"inspect", write("bad.rfr", good.substr(0, 25) + std::string("\x0f\0ARMA_FLD_BIN\nzz", 17))},
         ExitBadInput,
         "bad.rfr: byte 40, results table"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.args), c.status) << c.message;
        EXPECT_NE(m_Err.str().find(c.message), std::string::npos) << m_Err.str();
    }
}

TEST_F(FileCommands, DIRoutesJsonAndConnectionsText)
{
    const std::string file = project("p.rfp", {107, 234, 311});
    // Serials 107, 234 and 311 are nodes 0, 1 and 2. Device 234 names 107 as parent and reports
    // 107 and 311 as neighbours, so 0 - 1 is a route and 1 - 2 is not: it comes out grey with
    // width 1. Serial 5 belongs to no node and must be listed as missing.
    const std::string di = write("dag.csv", "234;107;107/160;311/402;\r\n107;0;\r\n5;107;\r\n");
    ASSERT_EQ(run({"di", file, di, "--json"}), ExitDone) << m_Err.str();
    EXPECT_EQ(m_Out.str(), R"({"file":")" + file
                               + R"(","aggregationNodes":[0],"missingSerials":["ID=5"],"links":[)"
                                 R"({"from":0,"to":1,"colour":"#40ff00","width":10},)"
                                 R"({"from":1,"to":2,"colour":"#C0C0C0","width":1}]})"
                                 "\n");
    EXPECT_NE(m_Err.str().find("ID=5"), std::string::npos);

    ASSERT_EQ(run({"di", file, di, "--mode", "connections"}), ExitDone);
    EXPECT_EQ(m_Out.str(), "aggregation nodes: 0\n0 - 1 #40ff00 width 3\n1 - 2 #a0ff00 width 3\n");
    EXPECT_EQ(run({"di", file, di, "--mode", "all"}), ExitUsage);
    EXPECT_EQ(run({"di", file, path("none.csv")}), ExitBadInput);
}

TEST_F(FileCommands, ExportsWriteTheirFiles)
{
    const std::string file = project("p.rfp", {107, 234});
    ASSERT_EQ(run({"export-metadata", file, "--output", path("MD.txt")}), ExitDone) << m_Err.str();
    EXPECT_EQ(readFileBytes(path("MD.txt")), "#NodeName\t#Serial\t#Client\t#Details\t#Contact\n"
                                             "M\xFCller\t107\t\tMain St 1,12345,Town\t\t\nN1\t234\t\t\t\t\n");
    ASSERT_EQ(run({"export-coordinates", file, "--network", "Nord", "--output", path("c.csv")}), ExitDone);
    // The first node is the origin. The second differs by 0.001 in worldX and not at all in
    // worldY, hence 98.52 and 0.00, although latitude and longitude each differ by a whole degree.
    EXPECT_EQ(readFileBytes(path("c.csv")), "0.00,0.00\n98.52,0.00\n");

    EXPECT_EQ(run({"export-metadata", file, "--network", "Sued", "--output", path("x.txt")}), ExitBadInput);
    EXPECT_NE(m_Err.str().find("has no network \"Sued\""), std::string::npos);
    EXPECT_EQ(run({"export-coordinates", file}), ExitUsage);
    EXPECT_EQ(run({"export-coordinates", project("empty.rfp", {}), "--output", path("e.csv")}), ExitBadInput);
    EXPECT_FALSE(std::filesystem::exists(path("e.csv")));
    EXPECT_EQ(run({"export-metadata", file, "--output", path("missing/MD.txt")}), ExitBadInput);
}
