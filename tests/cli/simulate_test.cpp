/*
 * Runs the simulate command on small generated towns and checks its JSON, its text and its exit
 * status. Where a results file is written too, the tests load it and compare it with the JSON of
 * the same run, so the two outputs check each other. Further tests cover weak layouts, networks
 * without an aggregation node, wrong options and the thread count. The last one spoils single
 * values of a saved project and expects inspect to name them and the commands that calculate to
 * refuse them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <nlohmann/json.hpp>

#include "clifixture.h"
#include "engine/towngenerator.h"
#include "model/network.h"
#include "model/networksmap.h"
#include "model/projectfile.h"
#include "model/safefile.h"
#include "model/veloradoc.h"
#include "results/resultsfile.h"

namespace {

class SimulateCommand : public CliFixture {
protected:
    // A project whose current network is a small generated town.
    std::string writeTown(int nodes, int flagged, const std::string& name = "town.rfp")
    {
        CVeloraDoc doc;
        TownLayout layout;
        layout.nodeCount = nodes;
        layout.flaggedCount = flagged;
        // A fixed seed keeps the towns the same from run to run, which lets the tests expect exact
        // node indices.
        layout.seed = 7;
        auto network = generateTownNetwork(layout);
        // The name holds the single byte DF, the Latin-1 sharp s, while the JSON test expects the
        // UTF-8 pair C3 9F, so the conversion on output is covered. The literal is split because
        // the following e would be taken as another hex digit.
        network->setName("Stra\xDF"
                         "e");
        // Taken after the renaming, so that key and name agree, and before the move, which empties
        // the pointer.
        const std::string key = network->name();
        CNetwork* added = doc.ensureNetworks().insert(key, std::move(network));
        doc.SetCurrentNetwork(added);
        OnSaveDocument(doc, path(name));
        return path(name);
    }
};

} // namespace

TEST_F(SimulateCommand, JsonHoldsTheRankedResults)
{
    const std::string project = writeTown(12, 3);
    ASSERT_EQ(run({"simulate", project, "--json", "--output", path("out.rfr")}), ExitDone) << m_Err.str();
    const std::string json = m_Out.str();
    // rfind with position 0 can only match at the very start, which makes this a check of the
    // prefix and of the order of the fields. Of the 12 nodes the 3 flagged ones are expected at 0,
    // 4 and 8.
    EXPECT_EQ(json.rfind("{\"file\":\"" + path("town.rfp")
                             + "\",\"network\":\"Stra\xC3\x9F"
                               "e\",\"nodes\":12,\"aggregationCandidates\":[0,4,8],"
                               "\"minimalCutSize\":",
                         0),
              0u)
        << json;
    EXPECT_NE(json.find("\"candidateCount\":3,\"results\":[{\"row\":1,\"aggregationNodes\":["),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"rank\":1,"), std::string::npos);
    EXPECT_NE(json.find("\"unreachableNodes\":[]"), std::string::npos);
    // The matrices are left out unless --matrices asks for them.
    EXPECT_EQ(json.find("channelMatrix"), std::string::npos);
    EXPECT_TRUE(m_Err.str().empty()) << m_Err.str();

    // The results file carries the network along with the table, so it can be read without the
    // project.
    const LoadedResults loaded = loadResultsFile(path("out.rfr"));
    EXPECT_GE(loaded.table.rowCount(), 1u);
    EXPECT_EQ(loaded.network->nodeCount(), 12);
}

TEST_F(SimulateCommand, EveryRowHoldsTheLoadOfItsFlows)
{
    const std::string project = writeTown(20, 3);
    ASSERT_EQ(run({"simulate", project, "--json", "--output", path("out.rfr")}), ExitDone) << m_Err.str();
    const nlohmann::json report = nlohmann::json::parse(m_Out.str());
    const LoadedResults loaded = loadResultsFile(path("out.rfr"));
    // An ASSERT, because the loop below uses one row index for both the JSON and the table.
    ASSERT_EQ(report["results"].size(), loaded.table.rowCount());
    for (arma::uword row = 0; row < loaded.table.rowCount(); ++row) {
        const nlohmann::json& load = report["results"][row]["load"];
        ASSERT_EQ(load.size(), 20u);
        // Every sender passes on its own packets and those it forwards; together they are the flows.
        int sent = 0;
        for (int k = 0; k < 20; ++k) {
            EXPECT_EQ(load[k]["node"], k);
            EXPECT_EQ(load[k]["name"], loaded.network->node(k)->name());
            EXPECT_GT(load[k]["batteryYears"].get<double>(), 0.0);
            // The flag has to follow from the share printed beside it: more than 0.1, a tenth of
            // the time, is over the duty cycle.
            EXPECT_EQ(load[k]["overDutyCycle"], load[k]["transmitShare"].get<double>() > 0.1);
            // A node that never transmits adds nothing, not even a packet of its own. One that
            // forwards for 2 others adds 3.
            if (load[k]["transmitShare"].get<double>() > 0)
                sent += load[k]["forwardedFor"].get<int>() + 1;
        }
        // The flow matrix counts 100 for each of these packets, so a node that forwards for 2
        // others stands for 300 in the sum. The numbers are whole, which is why an exact
        // comparison works.
        EXPECT_EQ(sent * 100.0, arma::accu(loaded.table(row, ColumnLinkFlows)));
    }
}

TEST_F(SimulateCommand, MatricesWriteInfinityAsNull)
{
    const std::string project = writeTown(6, 1);
    ASSERT_EQ(run({"simulate", project, "--json", "--matrices", "--quiet"}), ExitDone) << m_Err.str();
    const std::string json = m_Out.str();
    // Both matrices are checked at their first entry, a node's link to itself: 0 in the channel
    // matrix, infinite in the link metrics. JSON has no infinity, so that one is written as null.
    EXPECT_NE(json.find("\"channelMatrix\":[[0,"), std::string::npos) << json;
    EXPECT_NE(json.find("\"linkMetrics\":[[null,"), std::string::npos) << json;
}

TEST_F(SimulateCommand, WeakLayoutStopsOnRequestAndGoesOnByDefault)
{
    // Four nodes can't be robust: cutting off one of them crosses at most 3 links, and a robust
    // layout needs 5.
    const std::string project = writeTown(4, 1);
    // Stopping at a weak layout is a regular outcome and not a failure, so the status is still
    // ExitDone and only the text tells the difference.
    ASSERT_EQ(run({"simulate", project, "--on-weak", "stop"}), ExitDone) << m_Err.str();
    EXPECT_NE(m_Out.str().find("not robust"), std::string::npos) << m_Out.str();
    EXPECT_NE(m_Out.str().find("back to planning"), std::string::npos) << m_Out.str();
    ASSERT_EQ(run({"simulate", project, "--json"}), ExitDone) << m_Err.str();
    EXPECT_NE(m_Out.str().find("\"robust\":false"), std::string::npos);
    EXPECT_NE(m_Out.str().find("\"candidateCount\":1"), std::string::npos) << m_Out.str();
}

TEST_F(SimulateCommand, NetworkWithoutAggregationNodeNeedsFirstNode)
{
    // With no node flagged there is no candidate. That ends with a status of its own, and
    // --first-node gets round it by making node 0 the candidate.
    const std::string project = writeTown(5, 0);
    EXPECT_EQ(run({"simulate", project}), ExitSimulationFailed);
    EXPECT_NE(m_Err.str().find("has no aggregation node"), std::string::npos) << m_Err.str();
    ASSERT_EQ(run({"simulate", project, "--first-node", "--json"}), ExitDone) << m_Err.str();
    EXPECT_NE(m_Out.str().find("\"aggregationCandidates\":[0]"), std::string::npos) << m_Out.str();
}

TEST_F(SimulateCommand, FailuresAndWrongUsage)
{
    const std::string one = writeTown(1, 1, "one.rfp");
    // In the tool's words, not the graph library's ("the input graph must have at least two vertices").
    EXPECT_EQ(run({"simulate", one}), ExitBadInput);
    EXPECT_NE(m_Err.str().find("has fewer than two nodes; a simulation needs two or more"), std::string::npos)
        << m_Err.str();
    // A network name that isn't in the project counts as bad input, while an unknown value for an
    // option, below, is wrong usage.
    EXPECT_EQ(run({"simulate", one, "--network", "Elsewhere"}), ExitBadInput);
    EXPECT_EQ(run({"simulate", path("missing.rfp")}), ExitBadInput);
    EXPECT_EQ(run({"simulate", one, "--on-weak", "maybe"}), ExitUsage);
    EXPECT_EQ(run({"simulate"}), ExitUsage);
}

TEST_F(SimulateCommand, ThreadCountChangesNothingInTheReport)
{
    const std::string project = writeTown(16, 4);
    ASSERT_EQ(run({"simulate", project, "--json", "--threads", "1"}), ExitDone) << m_Err.str();
    // Kept as a copy because the next run replaces m_Out. The comparisons are on the whole text,
    // so even a different order of results or a last digit would show.
    const std::string oneThread = m_Out.str();
    ASSERT_EQ(run({"simulate", project, "--json", "--threads", "4"}), ExitDone) << m_Err.str();
    EXPECT_EQ(m_Out.str(), oneThread);
    ASSERT_EQ(run({"simulate", project, "--json"}), ExitDone) << m_Err.str();
    EXPECT_EQ(m_Out.str(), oneThread);
    // Zero, a word, a number too large and an empty value all get the same message.
    for (const char* bad : {"0", "many", "5000", ""}) {
        EXPECT_EQ(run({"simulate", project, "--threads", bad}), ExitUsage) << bad;
        EXPECT_NE(m_Err.str().find("--threads takes a number of threads"), std::string::npos) << m_Err.str();
    }
}

// Values a project file can hold but no network should carry: inspect names them, and every command
// that would run on them refuses them by node and field instead of running.
TEST_F(SimulateCommand, ValuesNoNetworkShouldCarryAreNamedAndRefused)
{
    // spoil changes one value of an otherwise good town; named is the text that both inspect and
    // the refusals must contain.
    struct Case {
        std::function<void(CNetwork&)> spoil;
        const char* named;
    };
    const Case cases[] = {
        {[](CNetwork& n) { n.node(2)->setLatitude(std::nan("")); }, "node 2 \"Node_#2\": latitude nan"},
        {[](CNetwork& n) { n.node(1)->setLatitude(95.0); }, "latitude 95 is not within -85.05 to 85.05"},
        {[](CNetwork& n) { n.node(1)->setLongitude(-180.5); }, "longitude -180.5 is not within -180 to 180"},
        {[](CNetwork& n) { n.node(3)->setWorldX(INFINITY); }, "node 3 \"Node_#3\": world position inf"},
        {[](CNetwork& n) { n.node(0)->setBuildingType(7); }, "building type 7 is not within 0 to 4"},
        {[](CNetwork& n) { n.node(0)->setBuildingType(-1); }, "building type -1"},
        {[](CNetwork& n) { n.setMinAggNodes(2147483647); }, "minAggNodes 2147483647 is not within 1 to 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        CVeloraDoc doc;
        // A fresh town for each case, so that the spoilt values don't add up and hide one another.
        OnOpenDocument(doc, writeTown(6, 2));
        c.spoil(*doc.GetCurrentNetwork());
        OnSaveDocument(doc, path("spoilt.rfp"));
        // The temporary stream closes at the end of this statement, so the file is complete before
        // compare reads it.
        std::ofstream(path("dag.csv")) << "1;0;\n2;1;1/128;\n";

        // Inspect has to succeed on such a project, as it is the way to find out what is wrong
        // with it.
        EXPECT_EQ(run({"inspect", path("spoilt.rfp")}), ExitDone) << m_Err.str();
        EXPECT_NE(m_Out.str().find(c.named), std::string::npos) << m_Out.str();
        for (const std::vector<std::string>& command :
             {std::vector<std::string>{"simulate", path("spoilt.rfp")},
              {"suggest", path("spoilt.rfp")},
              {"compare", path("spoilt.rfp"), path("dag.csv")}}) {
            EXPECT_EQ(run(command), ExitBadInput) << command[0];
            EXPECT_NE(m_Err.str().find("holds values no network can be simulated with: "), std::string::npos)
                << command[0] << ": " << m_Err.str();
            EXPECT_NE(m_Err.str().find(c.named), std::string::npos) << command[0] << ": " << m_Err.str();
        }
    }
}
