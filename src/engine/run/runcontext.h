#pragma once
#include <atomic>

#include "engine/run/runstate.h"

class CRunNotifier;

// The share of the run's progress that the current stage covers: it is one of `parts` equal parts
// of the run and begins at `start` percent.
struct ProgressSpan {
    int start = 0;
    int parts = 1;

    // The run's progress, in whole percent, once `done` of the stage's `total` steps are done.
    int at(int done, int total) const;
};

// What every stage of a run is handed instead of reaching for process-wide state: the notifier that
// reaches the user interface, the cancel request it obeys and the span of the progress it reports.
// The stages on worker threads read only the cancel request and the notifier.
class CRunContext {
public:
    // Obeys the planner's cancel request unless the caller hands its own flag.
    explicit CRunContext(CRunNotifier& notifier, const std::atomic<bool>& cancelRequest = g_bCancelSimulation)
        : m_Notifier(notifier), m_CancelRequest(cancelRequest)
    {
    }

    CRunNotifier& notifier() const { return m_Notifier; }
    // The same cancel request with another notifier, for the stages on a worker thread.
    CRunContext withNotifier(CRunNotifier& notifier) const { return CRunContext(notifier, m_CancelRequest); }

    // Raises the cancellation error when a cancel request is set.
    void throwIfCancelled() const;

    const ProgressSpan& span() const { return m_Span; }
    void setSpan(const ProgressSpan& span) { m_Span = span; }
    // Stores the progress value, then tells the interface.
    void reportProgress(int percent);
    // The last progress value reported, 0 before the first.
    int progress() const { return m_nProgress; }

private:
    CRunNotifier& m_Notifier;
    const std::atomic<bool>& m_CancelRequest;
    ProgressSpan m_Span;
    int m_nProgress = 0;
};
