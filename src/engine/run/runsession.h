#pragma once
#include <atomic>
#include <mutex>

#include "engine/run/manualresetevent.h"

// The state of one simulation run, made for the run and handed to all that take part in it: the
// run's thread and its stages, the window or the command line that started it, and the maps that
// refuse changes while it goes. It holds the run flags, one set per run rather than per process:
// the running flag g_bSimulationRunning, the cancel request g_bCancelSimulation and the robustness
// warning's answer. The run lock g_csSimulation stays one for all sessions (CRunTurn), so one run
// executes at a time.
class CRunSession {
public:
    CRunSession() = default;
    CRunSession(const CRunSession&) = delete;
    CRunSession& operator=(const CRunSession&) = delete;

    // g_bSimulationRunning: the run is going, from the start of its body (its wait for the run lock
    // included) to its end. Only the run sets and clears it.
    bool simulationRunning() const { return m_bSimulationRunning.load(); }

    // g_bCancelSimulation: the planner asked to cancel. The stages notice it at their next check.
    void requestCancelSimulation() { m_bCancelSimulation.store(true); }
    bool cancelSimulationRequested() const { return m_bCancelSimulation.load(); }
    // A request made before the driver starts (say while the aggregation-node question was open)
    // belongs to no run.
    void discardCancelRequest() { m_bCancelSimulation.store(false); }

    // The robustness warning's answer. The run expects one before it shows the warning, so that an
    // answer given the instant the warning appears is not lost; then it waits without a time-out.
    void expectWarningAnswer();
    // Stores the answer, then wakes the waiting run; true = "Perform nevertheless".
    void answerWarning(bool goOn);
    bool waitForWarningAnswer();
    // True from expectWarningAnswer until the answer comes.
    bool awaitsWarningAnswer() const { return !m_WarningAnswered.IsSet(); }

private:
    friend class CRunFlagScope;

    std::atomic<bool> m_bSimulationRunning{false};
    std::atomic<bool> m_bCancelSimulation{false};
    std::atomic<bool> m_bGoOn{false};
    CManualResetEvent m_WarningAnswered{true};
};

// Marks a session's run as going for its lifetime: sets the running flag, and on the way out clears
// the cancel request that belonged to the run, then the running flag.
class CRunFlagScope {
public:
    explicit CRunFlagScope(CRunSession& session);
    ~CRunFlagScope();
    CRunFlagScope(const CRunFlagScope&) = delete;
    CRunFlagScope& operator=(const CRunFlagScope&) = delete;

private:
    CRunSession& m_Session;
};

// A run's turn: holds the run lock g_csSimulation, one for every session, so that at most one run
// executes at a time. A second run waits here for the first to end.
class CRunTurn {
public:
    CRunTurn();
    CRunTurn(const CRunTurn&) = delete;
    CRunTurn& operator=(const CRunTurn&) = delete;

private:
    std::lock_guard<std::mutex> m_Lock;
};
