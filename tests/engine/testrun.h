#pragma once
#include <atomic>

#include "engine/run/callbacknotifier.h"
#include "engine/run/runcontext.h"

// The run context of a stage tested on its own: a notifier that answers nothing and a cancel
// request of the test's own, so that no test touches the planner's.
struct TestRun {
    std::atomic<bool> cancel{false};
    CCallbackRunNotifier notifier;
    CRunContext context{notifier, cancel};
};
