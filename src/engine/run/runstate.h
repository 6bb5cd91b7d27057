#pragma once
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

// A manual-reset event: once set it stays set, releasing every waiter, until it is reset.
class CManualResetEvent {
public:
    explicit CManualResetEvent(bool initiallySet) : m_bSet(initiallySet) {}
    void Set();
    void Reset();
    void Wait();
    bool IsSet() const;

private:
    mutable std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_bSet;
};

// Process-wide state of the current simulation run.
extern std::atomic<bool> g_bSimulationRunning; // a run is in progress
extern std::atomic<bool> g_bCancelSimulation;  // the planner asked to cancel
extern std::mutex g_csSimulation;              // held by a run from start to end: one run at a time
// Created signalled; reset by the run before it shows the robustness warning, set by the warning
// pane's two buttons after they stored their answer.
extern CManualResetEvent g_warningAnswerEvent;

// The text of the error that ends a run because the planner cancelled it; never shown.
inline constexpr const char* kUserCancel = "user cancel";

// True when `text` is the cancellation error's text.
bool isUserCancel(const std::string& text);

// Marks a run as going for its lifetime: sets g_bSimulationRunning, and on the way out clears the
// cancel request that belonged to the run, then the running flag.
class CRunFlagScope {
public:
    CRunFlagScope();
    ~CRunFlagScope();
    CRunFlagScope(const CRunFlagScope&) = delete;
    CRunFlagScope& operator=(const CRunFlagScope&) = delete;
};
