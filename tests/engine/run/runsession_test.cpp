#include <gtest/gtest.h>

#include <thread>

#include "../testrun.h"
#include "engine/robustness.h"
#include "engine/run/callbacknotifier.h"
#include "engine/run/runcancelled.h"
#include "engine/run/runcontext.h"
#include "engine/run/runsession.h"

TEST(RunState, WarningEventStartsSignalledAndReleasesAnAnswerGivenEarly)
{
    CManualResetEvent event(true);
    EXPECT_TRUE(event.IsSet());
    event.Reset();
    EXPECT_FALSE(event.IsSet());
    // An answer that arrives before the wait begins is not lost: the event stays set.
    event.Set();
    event.Wait();
    event.Wait();
    EXPECT_TRUE(event.IsSet());
}

TEST(RunState, WaitEndsWhenAnotherThreadSets)
{
    CManualResetEvent event(false);
    std::thread setter([&] { event.Set(); });
    event.Wait();
    setter.join();
    EXPECT_TRUE(event.IsSet());
}

TEST(RunState, CancelRaisesTheCancellationError)
{
    TestRun run;
    EXPECT_NO_THROW(run.context.throwIfCancelled());
    run.session.requestCancelSimulation();
    try {
        run.context.throwIfCancelled();
        FAIL();
    } catch (const RunCancelled& e) {
        EXPECT_STREQ(e.what(), "user cancel");
    }
    // A worker's context obeys the same request.
    CCallbackRunNotifier worker(run.session);
    EXPECT_THROW(run.context.withNotifier(worker).throwIfCancelled(), std::runtime_error);
}

// The run's own context obeys the planner's cancel request for as long as the run goes; the run's
// end clears it with the running flag.
TEST(RunState, RunFlagScopeClearsThePlannersCancelRequest)
{
    CRunSession session;
    CCallbackRunNotifier notifier(session);
    const CRunContext context(notifier, session);
    {
        const CRunFlagScope running(session);
        EXPECT_TRUE(session.simulationRunning());
        EXPECT_NO_THROW(context.throwIfCancelled());
        session.requestCancelSimulation();
        EXPECT_THROW(context.throwIfCancelled(), std::runtime_error);
    }
    EXPECT_FALSE(session.cancelSimulationRequested());
    EXPECT_FALSE(session.simulationRunning());
    EXPECT_NO_THROW(context.throwIfCancelled());
}

TEST(RunState, ProgressIsStoredBeforeItIsReported)
{
    TestRun run;
    int seen = -1;
    run.notifier.onProgress = [&](int percent) {
        EXPECT_EQ(run.context.progress(), percent);
        seen = percent;
    };
    run.context.reportProgress(42);
    EXPECT_EQ(seen, 42);
    TestRun silent;
    silent.context.reportProgress(7);
    EXPECT_EQ(silent.context.progress(), 7);
    // An unanswered warning goes on with the run.
    silent.session.expectWarningAnswer();
    silent.notifier.robustnessWarning({});
    EXPECT_TRUE(silent.session.waitForWarningAnswer());
    EXPECT_EQ(silent.notifier.askForAggregationNode(), AggNodeChoice::None);
}

// A stage that is one of `parts` of the run moves the run's progress by its share.
TEST(RunState, ProgressSpanGivesTheStagesShare)
{
    struct Row {
        ProgressSpan span;
        int done;
        int total;
        int expected;
    };
    const Row rows[] = {
        {{}, 37, 100, 37},       // a stage that is the whole run
        {{50, 4}, 1, 100, 50},   // 50 + 1 * 100 / 400, rounded down
        {{50, 4}, 100, 100, 75}, // the end of the stage is the start of the next
        {{66, 3}, 98, 100, 98},  // 66 + 32.67, rounded down
        {{0, 0}, 10, 100, 10},   // no parts counted: the stage stands alone
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.span.at(row.done, row.total), row.expected)
            << row.span.start << "/" << row.span.parts << " at " << row.done;
}
