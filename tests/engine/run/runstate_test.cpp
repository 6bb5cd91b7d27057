/*
 * Checks the waiting event, the cancel flag and the progress value that a run relies on. The flag
 * and the progress are globals shared by the tests of one process, so the cancel test sets the
 * flag itself and clears it at its end.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/run/callbacknotifier.h"
#include "engine/run/runstate.h"

TEST(RunState, WarningEventStartsSignalledAndReleasesAnAnswerGivenEarly)
{
    CManualResetEvent event(true);
    EXPECT_TRUE(event.IsSet());
    event.Reset();
    EXPECT_FALSE(event.IsSet());
    // An answer that arrives before the wait begins is not lost: the event stays set.
    event.Set();
    // Waiting twice shows that a wait does not use up the signal; otherwise the second call would
    // block for good.
    event.Wait();
    event.Wait();
    EXPECT_TRUE(event.IsSet());
}

TEST(RunState, WaitEndsWhenAnotherThreadSets)
{
    CManualResetEvent event(false);
    std::thread setter([&] { event.Set(); });
    // Either thread may come first, since the event stays set.
    event.Wait();
    setter.join();
    EXPECT_TRUE(event.IsSet());
}

TEST(RunState, CancelRaisesTheCancellationError)
{
    g_bCancelSimulation = false;
    EXPECT_NO_THROW(throwIfCancelled());
    g_bCancelSimulation = true;
    try {
        throwIfCancelled();
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_TRUE(isUserCancel(e.what()));
    }
    g_bCancelSimulation = false;
}

TEST(RunState, ProgressIsStoredBeforeItIsReported)
{
    CCallbackRunNotifier notifier;
    // No reported percentage is negative here, so -1 would show that the callback did not run.
    int seen = -1;
    notifier.onProgress = [&](int percent) {
        EXPECT_EQ(g_runProgress.value, percent);
        seen = percent;
    };
    reportProgress(notifier, 42);
    EXPECT_EQ(seen, 42);
    // Without callbacks the progress is still stored, and the questions get default answers that
    // let the run go on.
    CCallbackRunNotifier silent;
    reportProgress(silent, 7);
    EXPECT_EQ(g_runProgress.value, 7);
    EXPECT_TRUE(silent.waitForWarningAnswer());
    EXPECT_EQ(silent.askForAggregationNode(), AggNodeChoice::None);
}
