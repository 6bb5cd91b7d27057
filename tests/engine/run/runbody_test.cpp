#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "engine/driver.h"
#include "engine/fast/fastengine.h"
#include "engine/referenceengine.h"
#include "engine/run/callbacknotifier.h"
#include "engine/run/runbody.h"
#include "engine/run/runcancelled.h"
#include "engine/run/runcontext.h"
#include "engine/run/runsession.h"
#include "engine/simulationinputs.h"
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
    CRunSession session;
    CCallbackRunNotifier notifier{session};
    std::vector<std::string> errors;
    int deliveries = 0;
    int backToPlanning = 0;
    bool busy = false;
    ResultsTable delivered;

    RunLog()
    {
        notifier.onRunFailed = [this](const std::string& text) { errors.push_back(text); };
        notifier.onDeliverResults = [this](const ResultsTable& t, const arma::mat&, const CutEdgeList&) {
            ++deliveries;
            delivered = t;
        };
        notifier.onBackToPlanning = [this] { ++backToPlanning; };
        notifier.onRunStarted = [this] {
            busy = true;
            EXPECT_TRUE(session.simulationRunning());
        };
        notifier.onRunEnded = [this] { busy = false; };
    }
};

// Whether another thread gets the run's turn within a few seconds. A turn never given back leaves
// that thread waiting, so it is left to the end of the process.
bool runTurnFree()
{
    auto taken = std::make_shared<std::promise<void>>();
    std::future<void> done = taken->get_future();
    std::thread([taken] {
        const CRunTurn turn;
        taken->set_value();
    }).detach();
    return done.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
}

void expectEndedCleanly(const RunLog& log)
{
    EXPECT_FALSE(log.busy);
    EXPECT_FALSE(log.session.simulationRunning());
    EXPECT_FALSE(log.session.cancelSimulationRequested());
    EXPECT_TRUE(runTurnFree());
}

// Waits up to ten seconds for `done`.
bool eventually(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Shows the robustness warning and leaves the answer to the planner, as the window does.
struct WaitingNotifier : CCallbackRunNotifier {
    using CCallbackRunNotifier::CCallbackRunNotifier;
    std::atomic<int> warnings{0};
    void robustnessWarning(const RobustnessWarning&) override { ++warnings; }
};

} // namespace

TEST(RunBody, CancelDuringTheFifthOfTenCandidatesDeliversAndShowsNothing)
{
    auto network = town(12, 10);
    RunLog log;
    int evaluated = 0;
    // The last slot of the fourth candidate reports 40, then the fifth's start and first slot.
    log.notifier.onProgress = [&](int percent) {
        if (percent == 40 && ++evaluated == 3)
            log.session.requestCancelSimulation();
    };
    // The reference engine evaluates one candidate after the other, so its progress tells the fifth.
    const CReferenceEngine reference;
    CSimulationRun run(network.get(), log.notifier, reference, log.session);
    EXPECT_EQ(run.Run(), 0);
    EXPECT_EQ(log.deliveries, 0);
    EXPECT_TRUE(log.errors.empty());
    EXPECT_FALSE(run.delivered());
    EXPECT_TRUE(run.cancelled());
    EXPECT_EQ(run.results().rowCount(), 0u);
    expectEndedCleanly(log);
}

TEST(RunBody, CancelAskedBeforeTheRunIsCleared)
{
    auto network = town(7, 2);
    RunLog log;
    log.session.requestCancelSimulation();
    CSimulationRun run(network.get(), log.notifier, kFast, log.session);
    run.Run();
    EXPECT_FALSE(run.cancelled());
    EXPECT_EQ(log.deliveries, 1);
    EXPECT_EQ(run.results().rowCount(), log.delivered.rowCount());
    EXPECT_EQ(run.rankVector().n_rows, run.results().rowCount());
    expectEndedCleanly(log);
}

TEST(RunBody, ErrorsAreShownAndNothingIsDelivered)
{
    auto one = town(1, 1);
    RunLog log;
    CSimulationRun failed(one.get(), log.notifier, kFast, log.session);
    failed.Run();
    // A failure is not a cancel: the drawing step says the network cannot be realised.
    EXPECT_FALSE(failed.cancelled());
    EXPECT_EQ(log.errors, (std::vector<std::string>{"the input graph must have at least two vertices."}));
    EXPECT_EQ(log.deliveries, 0);
    expectEndedCleanly(log);

    CNetwork empty;
    RunLog noNodes;
    CSimulationRun(&empty, noNodes.notifier, kFast, noNodes.session).Run();
    CSimulationRun(nullptr, noNodes.notifier, kFast, noNodes.session).Run();
    EXPECT_EQ(noNodes.errors, (std::vector<std::string>(2, LoadLocalizedString(IDS_NONODES))));
    EXPECT_EQ(noNodes.deliveries, 0);
    expectEndedCleanly(noNodes);
}

TEST(RunBody, NoAggregationNodeAsksThePlanner)
{
    auto network = town(6, 0);
    RunLog cancel;
    cancel.notifier.onAskForAggregationNode = [] { return AggNodeChoice::Cancel; };
    CSimulationRun(network.get(), cancel.notifier, kFast, cancel.session).Run();
    EXPECT_EQ(cancel.backToPlanning, 1);
    EXPECT_EQ(cancel.deliveries, 0);
    expectEndedCleanly(cancel);

    RunLog none;
    CSimulationRun(network.get(), none.notifier, kFast, none.session).Run();
    EXPECT_EQ(none.deliveries, 1);
    EXPECT_EQ(none.delivered.rowCount(), 0u);
    EXPECT_FALSE(network->node(0)->aggregation());

    RunLog ok;
    ok.notifier.onAskForAggregationNode = [] { return AggNodeChoice::Ok; };
    CSimulationRun run(network.get(), ok.notifier, kFast, ok.session);
    run.Run();
    EXPECT_TRUE(network->node(0)->aggregation());
    ASSERT_EQ(run.results().rowCount(), 1u);
    EXPECT_EQ(run.results()(0, ColumnApIndices)(0), 0.0);
    EXPECT_EQ(ok.backToPlanning, 0);
}

TEST(RunBody, BackToPlanningAtTheWarningDeliversAnEmptyTable)
{
    auto network = town(4, 1);
    RunLog log;
    log.notifier.onRobustnessWarning = [&](const RobustnessWarning&) { log.session.answerWarning(false); };
    CSimulationRun run(network.get(), log.notifier, kFast, log.session);
    run.Run();
    EXPECT_EQ(log.deliveries, 1);
    EXPECT_EQ(log.delivered.rowCount(), 0u);
    EXPECT_TRUE(log.errors.empty());
    expectEndedCleanly(log);
}

// A cancel request in any stage ends the run with the cancellation error, whichever the engine: the
// driver raises RunCancelled, and the run delivers nothing and shows nothing.
TEST(RunBody, CancelInEveryStageEndsWithRunCancelledAndNoResults)
{
    using Arm = std::function<void(CCallbackRunNotifier&, CRunSession&)>;
    const auto atProgress = [](int percent) -> Arm {
        return [percent](CCallbackRunNotifier& notifier, CRunSession& session) {
            notifier.onProgress = [&session, percent](int p) {
                if (p >= percent)
                    session.requestCancelSimulation();
            };
        };
    };
    struct Stage {
        const char* name;
        int nodes;
        int flagged;
        bool fastToo; // the fast engine's workers may finish a small town before a late request
        Arm arm;
    };
    const Stage stages[] = {
        {"while the warning waits", 4, 1, true,
         [](CCallbackRunNotifier& notifier, CRunSession& session) {
             notifier.onRobustnessWarning = [&session](const RobustnessWarning&) {
                 session.requestCancelSimulation();
                 session.answerWarning(true);
             };
         }},
        {"as the evaluation starts", 12, 10, true, atProgress(0)},
        {"halfway through the evaluation", 12, 10, false, atProgress(50)},
    };
    const CReferenceEngine reference;
    for (const Stage& stage : stages)
        for (const CSimulationEngine* engine : {static_cast<const CSimulationEngine*>(&reference),
                                                static_cast<const CSimulationEngine*>(&kFast)}) {
            if (engine == &kFast && !stage.fastToo)
                continue;
            SCOPED_TRACE(std::string(stage.name)
                         + (engine == &kFast ? ", fast engine" : ", reference engine"));
            auto network = town(stage.nodes, stage.flagged);
            {
                CRunSession session;
                CCallbackRunNotifier notifier(session);
                stage.arm(notifier, session);
                CRunContext context(notifier, session);
                EXPECT_THROW(RunSimulation(buildSimulationInputs(*network), *engine, context), RunCancelled);
            }
            RunLog log;
            stage.arm(log.notifier, log.session);
            CSimulationRun run(network.get(), log.notifier, *engine, log.session);
            run.Run();
            EXPECT_FALSE(run.delivered());
            EXPECT_EQ(run.results().rowCount(), 0u);
            EXPECT_EQ(log.deliveries, 0);
            EXPECT_TRUE(log.errors.empty());
            expectEndedCleanly(log);
        }
}

// Runs of two sessions take turns: the second counts as running from its start but waits for its
// turn, without starting, until the first has ended.
TEST(RunBody, TwoSessionsCannotRunAtOnce)
{
    auto network = town(7, 2);
    auto other = town(7, 2);
    RunLog first;
    RunLog second;
    std::atomic<bool> firstDelivering{false};
    std::atomic<bool> release{false};
    first.notifier.onDeliverResults = [&](const ResultsTable&, const arma::mat&, const CutEdgeList&) {
        ++first.deliveries;
        firstDelivering = true;
        while (!release)
            std::this_thread::yield();
    };
    std::atomic<bool> secondStarted{false};
    second.notifier.onRunStarted = [&] { secondStarted = true; };

    std::thread a([&] { CSimulationRun(network.get(), first.notifier, kFast, first.session).Run(); });
    EXPECT_TRUE(eventually([&] { return firstDelivering.load(); }));
    std::thread b([&] { CSimulationRun(other.get(), second.notifier, kFast, second.session).Run(); });
    EXPECT_TRUE(eventually([&] { return second.session.simulationRunning(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(secondStarted);
    EXPECT_TRUE(first.session.simulationRunning());
    release = true;
    a.join();
    b.join();
    EXPECT_TRUE(secondStarted);
    EXPECT_EQ(first.deliveries, 1);
    EXPECT_EQ(second.deliveries, 1);
    expectEndedCleanly(first);
    expectEndedCleanly(second);
}

// The window's way: the run shows the warning and waits, however long, until the planner's answer
// arrives in its session from another thread; the answer decides whether it evaluates.
TEST(RunBody, TheWarningsAnswerReachesTheWaitingRun)
{
    for (const bool goOn : {true, false}) {
        SCOPED_TRACE(goOn ? "perform nevertheless" : "back to planning");
        auto network = town(4, 1);
        CRunSession session;
        WaitingNotifier notifier(session);
        int deliveries = 0;
        notifier.onDeliverResults = [&](const ResultsTable&, const arma::mat&, const CutEdgeList&) {
            ++deliveries;
        };
        CSimulationRun run(network.get(), notifier, kFast, session);
        std::thread worker([&] { run.Run(); });
        EXPECT_TRUE(eventually([&] { return notifier.warnings.load() == 1; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_TRUE(session.awaitsWarningAnswer());
        EXPECT_TRUE(session.simulationRunning());
        EXPECT_EQ(deliveries, 0);
        session.answerWarning(goOn);
        worker.join();
        EXPECT_EQ(deliveries, 1);
        EXPECT_EQ(run.outcome().backToPlanning, !goOn);
        EXPECT_EQ(run.outcome().candidateCount, goOn ? 1u : 0u);
        EXPECT_FALSE(session.simulationRunning());
    }
}
