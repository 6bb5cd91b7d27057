#pragma once
#include "engine/run/callbacknotifier.h"
#include "engine/run/runcontext.h"
#include "engine/run/runsession.h"

// The run context of a stage tested on its own: a notifier that answers nothing and a session of
// the test's own, whose cancel request the test sets.
struct TestRun {
    CRunSession session;
    CCallbackRunNotifier notifier{session};
    CRunContext context{notifier, session};
};
