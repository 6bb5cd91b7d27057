#pragma once
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

class CRunNotifier;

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

// Raises the cancellation error when a cancel request is set.
void throwIfCancelled();
// True when `text` is the cancellation error's text.
bool isUserCancel(const std::string& text);

// Progress state: written and read by the simulation thread.
struct RunProgress {
    std::atomic<int> value{0};          // the last progress value reported, 0 to 100
    std::atomic<int> candidateCount{0}; // candidate sets of the current run
    std::atomic<int> candidateStart{0}; // progress value at the start of the current candidate
};
extern RunProgress g_runProgress;

// Stores the progress value, then tells the interface.
void reportProgress(CRunNotifier& notifier, int percent);
