#pragma once

class CRunNotifier;
class CRunSession;

// The share of the run's progress that the current stage covers: it is one of `parts` equal parts
// of the run and begins at `start` percent.
struct ProgressSpan {
    int start = 0;
    int parts = 1;

    // The run's progress, in whole percent, once `done` of the stage's `total` steps are done.
    int at(int done, int total) const;
};

// What every stage of a run is handed: the notifier that reaches the user interface, the run's
// session (the cancel request it obeys, the warning's answer it waits for) and the span of the
// progress it reports. The stages on worker threads read only the cancel request and the notifier.
class CRunContext {
public:
    CRunContext(CRunNotifier& notifier, CRunSession& session) : m_Notifier(notifier), m_Session(session) {}

    CRunNotifier& notifier() const { return m_Notifier; }
    CRunSession& session() const { return m_Session; }
    // The same session with another notifier, for the stages on a worker thread.
    CRunContext withNotifier(CRunNotifier& notifier) const { return CRunContext(notifier, m_Session); }

    // Raises RunCancelled when the planner asked to cancel the run.
    void throwIfCancelled() const;

    const ProgressSpan& span() const { return m_Span; }
    void setSpan(const ProgressSpan& span) { m_Span = span; }
    // Stores the progress value, then tells the interface.
    void reportProgress(int percent);
    // The last progress value reported, 0 before the first.
    int progress() const { return m_nProgress; }

private:
    CRunNotifier& m_Notifier;
    CRunSession& m_Session;
    ProgressSpan m_Span;
    int m_nProgress = 0;
};
