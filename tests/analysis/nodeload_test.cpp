/*
 * Checks the load worked out for each node from one row of a simulation's results. A small network
 * is simulated first, then the row's link metrics and link flows go into the load computation,
 * whose sums and ratios are compared with the flows. The chain makes the expected numbers
 * countable by hand, and a generated town checks the same sums on every row. Wrong matrix sizes
 * and a packet size of zero must be refused.
 */
#include "analysis/nodeload.h"

#include <gtest/gtest.h>

#include "engine/fast/fastengine.h"
#include "engine/parallel.h"
#include "engine/run/callbacknotifier.h"
#include "engine/run/runbody.h"
#include "engine/run/runsession.h"
#include "engine/towngenerator.h"
#include "layoutfixture.h"

namespace {

// Rooms 250 m apart have a perfect link; 500 m apart none, so the chain is routed hop by hop.
std::unique_ptr<CNetwork> chainOfThree()
{
    // The aggregation node comes last in the list but first in the row, so traffic runs 2, 1, 0, 3
    // by index.
    return layoutOf({{250, 0}, {500, 0}, {750, 0}, {0, 0, BuildingOvergroundRoom, true}});
}

// Runs the whole simulation in the calling thread's view: the results are read after Run returns.
// The session, notifier and engine are declared before the run, so they outlive it.
ResultsTable simulated(CNetwork& network)
{
    CRunSession session;
    CCallbackRunNotifier notifier(session);
    // A chain has a weak cut, which raises the robustness warning. Answering it with true lets the
    // run go on to its results.
    notifier.onRobustnessWarning = [&](const RobustnessWarning&) { session.answerWarning(true); };
    const CFastEngine engine(defaultEngineThreads());
    CSimulationRun run(&network, notifier, engine, session);
    run.Run();
    return run.results();
}

} // namespace

TEST(NodeLoad, ChainForwardsTowardsTheAggregationNode)
{
    auto network = chainOfThree();
    const ResultsTable table = simulated(*network);
    ASSERT_EQ(table.rowCount(), 1u);
    const arma::sp_mat flows = table.linkFlows(0);
    const std::vector<NodeLoad> loads = computeNodeLoad(*network, table(0, ColumnLinkMetrics), flows, {});
    ASSERT_EQ(loads.size(), 4u);

    // Node 0 passes on the traffic of nodes 1 and 2, node 1 that of node 2. The aggregation node
    // forwards for nobody.
    const std::vector<int> forwarded = {2, 1, 0, 0};
    double sent = 0.0;
    for (std::size_t k = 0; k < loads.size(); ++k) {
        EXPECT_EQ(loads[k].node, k);
        EXPECT_EQ(loads[k].name, network->node(static_cast<int>(k))->name());
        EXPECT_EQ(loads[k].forwardedFor, forwarded[k]);
        EXPECT_FALSE(loads[k].overDutyCycle);
        sent += loads[k].sentBitsPerSecond;
    }
    // Traffic counts once for each hop, so the total is 3 + 2 + 1 = 6 times the data rate of one
    // node.
    EXPECT_DOUBLE_EQ(sent, arma::accu(flows));
    // Equal perfect links: time on air in proportion to the traffic, 3 : 2 : 1, none for the sink.
    EXPECT_GT(loads[2].transmitShare, 0.0);
    const double share = loads[2].transmitShare;
    EXPECT_NEAR(loads[0].transmitShare / share, 3.0, 1e-9);
    EXPECT_NEAR(loads[1].transmitShare / share, 2.0, 1e-9);
    EXPECT_EQ(loads[3].transmitShare, 0.0);
    // What one node sends, the next one towards the sink receives in full, so the shares match in
    // pairs.
    EXPECT_DOUBLE_EQ(loads[3].receiveShare, loads[0].transmitShare);
    EXPECT_DOUBLE_EQ(loads[0].receiveShare, loads[1].transmitShare);
    EXPECT_EQ(loads[2].receiveShare, 0.0);
    EXPECT_LT(loads[0].batteryYears, loads[1].batteryYears);
    EXPECT_LT(loads[1].batteryYears, loads[2].batteryYears);
    EXPECT_EQ(mostLoaded(loads), (std::vector<std::size_t>{0, 1, 2, 3}));
    // Node 0 sends 300 bits per second, its own share and two forwarded ones. In packets of 127
    // bytes that is 1080000 / 1016, about 1063 an hour.
    EXPECT_DOUBLE_EQ(loads[0].packetsPerHour, 300.0 * 3600 / (8 * 127));
}

TEST(NodeLoad, BatteryLifeAndDutyCycleFollowTheProfile)
{
    auto network = chainOfThree();
    const ResultsTable table = simulated(*network);
    ASSERT_EQ(table.rowCount(), 1u);
    BatteryProfile profile;
    // With no current for receiving or sleeping, transmission alone drains the battery, so its
    // life can be worked out by hand below.
    profile.receiveMa = 0.0;
    profile.sleepMa = 0.0;
    // So low that a node which transmits at all exceeds it, while the sink with its share of zero
    // does not.
    const double limit = 1e-9;
    const std::vector<NodeLoad> loads =
        computeNodeLoad(*network, table(0, ColumnLinkMetrics), table.linkFlows(0), profile, limit);
    const NodeLoad& far = loads[2];
    // Capacity over mean current gives hours, and 8766 is the hours of a year of 365.25 days.
    EXPECT_DOUBLE_EQ(far.batteryYears,
                     profile.capacityMah / (far.transmitShare * profile.transmitMa) / 8766.0);
    EXPECT_EQ(loads[3].batteryYears, INFINITY); // nothing drawn at all
    for (const NodeLoad& load : loads)
        EXPECT_EQ(load.overDutyCycle, load.transmitShare > limit);
    EXPECT_TRUE(far.overDutyCycle);
}

TEST(NodeLoad, TownTrafficAddsUpToTheFlowsOfEveryRow)
{
    TownLayout town;
    town.nodeCount = 60;
    town.flaggedCount = 3;
    auto network = generateTownNetwork(town);
    network->setMaxAggNodes(2);
    const ResultsTable table = simulated(*network);
    ASSERT_GT(table.rowCount(), 0u);
    for (arma::uword row = 0; row < table.rowCount(); ++row) {
        const arma::sp_mat flows = table.linkFlows(row);
        const std::vector<NodeLoad> loads =
            computeNodeLoad(*network, table(row, ColumnLinkMetrics), flows, {});
        double sent = 0.0;
        int forwarded = 0;
        int senders = 0;
        for (const NodeLoad& load : loads) {
            sent += load.sentBitsPerSecond;
            forwarded += load.forwardedFor;
            senders += load.sentBitsPerSecond > 0;
        }
        EXPECT_NEAR(sent, arma::accu(flows), 1e-9);
        // Each sender sends its own traffic once and once more for each node it forwards for. In
        // the chain that is 3 forwarded and 3 senders, six times the data rate.
        EXPECT_EQ((forwarded + senders) * network->dataRate(), arma::accu(flows));
    }
}

TEST(NodeLoad, ResultOfAnotherNetworkIsRefused)
{
    auto network = chainOfThree();
    EXPECT_THROW(computeNodeLoad(*network, arma::mat(3, 3), arma::sp_mat(3, 3), {}), std::invalid_argument);
    BatteryProfile empty;
    empty.packetBytes = 0;
    // The matrices fit the four nodes this time, so the packet size is what must be refused.
    EXPECT_THROW(computeNodeLoad(*network, arma::mat(4, 4), arma::sp_mat(4, 4), empty),
                 std::invalid_argument);
}
