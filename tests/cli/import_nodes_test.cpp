/*
 * Drives import-nodes through the fixture's run() and checks the exit status, the printed text and
 * the project that gets written. The first test chains two imports, the second one extending the
 * project the first one saved, and then opens the result through the document model. The other two
 * make sure that refused input neither changes an existing file nor leaves a new one.
 */
#include <gtest/gtest.h>

#include "clifixture.h"
#include "model/projectfile.h"
#include "model/veloradoc.h"

using ImportNodesCommand = CliFixture;

TEST_F(ImportNodesCommand, CreatesAProjectAndAddsToAnExistingOne)
{
    const std::string first = write("a.csv", "name;lat;lon\nA;47,1;8,5\nB;47,2;8,6\n");
    ASSERT_EQ(run({"import-nodes", first, "--output", path("p.rfp"), "--network", "Nord"}), ExitDone)
        << m_Err.str();
    EXPECT_EQ(m_Out.str(), "imported 2 nodes into network \"Nord\" of " + path("p.rfp") + "\n");

    // The first table uses semicolons and decimal commas, this one commas and decimal points, so
    // both notations have to be read.
    const std::string second = write("b.csv", "name,lat,lon,Bemerkung\n,47.3,8.7,x\n");
    ASSERT_EQ(run({"import-nodes", second, "--into", path("p.rfp"), "--output", path("q.rfp")}), ExitDone);
    EXPECT_NE(m_Err.str().find("column \"Bemerkung\" names no node field"), std::string::npos);

    CVeloraDoc doc;
    ASSERT_EQ(OnOpenDocument(doc, path("q.rfp")), DocumentFileKind::Project);
    ASSERT_EQ(doc.networks()->size(), 1);
    const CNetwork& net = *doc.GetCurrentNetwork();
    EXPECT_EQ(net.name(), "Nord");
    ASSERT_EQ(net.nodeCount(), 3);
    // The row without a name lands at index 2 with serial 3, yet its generated name counts from 0.
    EXPECT_EQ(net.node(2)->name(), "Node_#0");
    EXPECT_EQ(net.node(2)->serialNumber(), 3);
    EXPECT_DOUBLE_EQ(net.node(1)->longitude(), 8.6);
}

TEST_F(ImportNodesCommand, BadRowsLeaveTheProjectAlone)
{
    const std::string table = write("bad.csv", "name,lat,lon\nA,47,8\nB,95,8\nC,,8\n");
    write("old.rfp", "keep");
    EXPECT_EQ(run({"import-nodes", table, "--output", path("old.rfp")}), ExitBadInput);
    EXPECT_EQ(m_Err.str(), table + " line 3: latitude 95 is outside -85.05 to 85.05\n" + table
                               + " line 4: missing latitude\nvelora import-nodes: nothing imported\n");
    EXPECT_EQ(read("old.rfp"), "keep");
}

TEST_F(ImportNodesCommand, UsageAndUnreadableFiles)
{
    const std::string table = write("ok.csv", "name,lat,lon\nA,47,8\n");
    EXPECT_EQ(run({"import-nodes", table}), ExitUsage);
    EXPECT_EQ(run({"import-nodes", table, "--output", path("x.rfp"), "--colour", "red"}), ExitUsage);
    EXPECT_EQ(m_Err.str(), "velora import-nodes: unknown option --colour\n");
    EXPECT_EQ(run({"import-nodes", path("missing.csv"), "--output", path("x.rfp")}), ExitBadInput);
    EXPECT_EQ(run({"import-nodes", table, "--into", write("broken.rfp", "\x05"), "--output", path("x.rfp")}),
              ExitBadInput);
    EXPECT_EQ(run({"import-nodes", table, "--into", table, "--output", path("x.rfp")}), ExitBadInput);
    // The refused runs above share this output path, so one check covers them.
    EXPECT_FALSE(std::filesystem::exists(path("x.rfp")));
}
