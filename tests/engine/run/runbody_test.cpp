#include <gtest/gtest.h>

#include "engine/fast/fastengine.h"
#include "engine/referenceengine.h"
#include "engine/run/callbacknotifier.h"
#include "engine/run/runbody.h"
#include "engine/run/runstate.h"
#include "engine/towngenerator.h"
#include "model/network.h"
#include "strings/localizedstring.h"

namespace {

// The engine that users run.
const CFastEngine kFast(2);

std::unique_ptr<CNetwork> town(int nodes, int flagged)
{
    TownLayout layout;
    layout.nodeCount = nodes;
    layout.flaggedCount = flagged;
    layout.seed = 5;
    return generateTownNetwork(layout);
}

// Records what a run shows; checks on the way that the run flags stay set until the end.
struct RunLog {
    CCallbackRunNotifier notifier;
    std::vector<std::string> errors;
    int deliveries = 0;
    int backToPlanning = 0;
    bool busy = false;
    ResultsTable delivered;

    RunLog()
    {
        notifier.onShowError = [this](const std::string& text) { errors.push_back(text); };
        notifier.onDeliverResults = [this](const ResultsTable& t, const arma::mat&, const CutEdgeList&) {
            ++deliveries;
            delivered = t;
        };
        notifier.onBackToPlanning = [this] { ++backToPlanning; };
        notifier.onSetBusy = [this] {
            busy = true;
            EXPECT_TRUE(g_bSimulationRunning);
        };
        notifier.onClearBusy = [this] { busy = false; };
    }
};

void expectEndedCleanly(const RunLog& log)
{
    EXPECT_FALSE(log.busy);
    EXPECT_FALSE(g_bSimulationRunning);
    EXPECT_FALSE(g_bCancelSimulation);
    EXPECT_TRUE(g_csSimulation.try_lock());
    g_csSimulation.unlock();
}

} // namespace

TEST(RunBody, CancelDuringTheFifthOfTenCandidatesDeliversAndShowsNothing)
{
    auto network = town(12, 10);
    RunLog log;
    int evaluated = 0;
    // The last slot of the fourth candidate reports 40, then the fifth's start and first slot.
    log.notifier.onProgress = [&](int percent) {
        if (percent == 40 && ++evaluated == 3)
            g_bCancelSimulation = true;
    };
    // The reference engine evaluates one candidate after the other, so its progress tells the fifth.
    const CReferenceEngine reference;
    CSimulationRun run(network.get(), log.notifier, reference);
    EXPECT_EQ(run.Run(), 0);
    EXPECT_EQ(log.deliveries, 0);
    EXPECT_TRUE(log.errors.empty());
    EXPECT_FALSE(run.delivered());
    EXPECT_EQ(run.results().n_rows, 0u);
    expectEndedCleanly(log);
}

TEST(RunBody, CancelAskedBeforeTheRunIsCleared)
{
    auto network = town(7, 2);
    RunLog log;
    g_bCancelSimulation = true;
    CSimulationRun run(network.get(), log.notifier, kFast);
    run.Run();
    EXPECT_EQ(log.deliveries, 1);
    EXPECT_EQ(run.results().n_rows, log.delivered.n_rows);
    EXPECT_EQ(run.rankVector().n_rows, run.results().n_rows);
    expectEndedCleanly(log);
}

TEST(RunBody, ErrorsAreShownAndNothingIsDelivered)
{
    auto one = town(1, 1);
    RunLog log;
    CSimulationRun(one.get(), log.notifier, kFast).Run();
    EXPECT_EQ(log.errors, (std::vector<std::string>{"the input graph must have at least two vertices."}));
    EXPECT_EQ(log.deliveries, 0);
    expectEndedCleanly(log);

    CNetwork empty;
    RunLog noNodes;
    CSimulationRun(&empty, noNodes.notifier, kFast).Run();
    CSimulationRun(nullptr, noNodes.notifier, kFast).Run();
    EXPECT_EQ(noNodes.errors, (std::vector<std::string>(2, LoadLocalizedString(IDS_NONODES))));
    EXPECT_EQ(noNodes.deliveries, 0);
    expectEndedCleanly(noNodes);
}

TEST(RunBody, NoAggregationNodeAsksThePlanner)
{
    auto network = town(6, 0);
    RunLog cancel;
    cancel.notifier.onAskForAggregationNode = [] { return AggNodeChoice::Cancel; };
    CSimulationRun(network.get(), cancel.notifier, kFast).Run();
    EXPECT_EQ(cancel.backToPlanning, 1);
    EXPECT_EQ(cancel.deliveries, 0);
    expectEndedCleanly(cancel);

    RunLog none;
    CSimulationRun(network.get(), none.notifier, kFast).Run();
    EXPECT_EQ(none.deliveries, 1);
    EXPECT_EQ(none.delivered.n_rows, 0u);
    EXPECT_FALSE(network->node(0)->m_bAggregation);

    RunLog ok;
    ok.notifier.onAskForAggregationNode = [] { return AggNodeChoice::Ok; };
    CSimulationRun run(network.get(), ok.notifier, kFast);
    run.Run();
    EXPECT_TRUE(network->node(0)->m_bAggregation);
    ASSERT_EQ(run.results().n_rows, 1u);
    EXPECT_EQ(run.results()(0, ColumnApIndices)(0), 0.0);
    EXPECT_EQ(ok.backToPlanning, 0);
}

TEST(RunBody, BackToPlanningAtTheWarningDeliversAnEmptyTable)
{
    auto network = town(4, 1);
    RunLog log;
    log.notifier.onWaitForWarningAnswer = [] { return false; };
    CSimulationRun run(network.get(), log.notifier, kFast);
    run.Run();
    EXPECT_EQ(log.deliveries, 1);
    EXPECT_EQ(log.delivered.n_rows, 0u);
    EXPECT_TRUE(log.errors.empty());
    expectEndedCleanly(log);
}
