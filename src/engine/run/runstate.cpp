/*
 * Defines the process-wide run flags, lock and warning event, together with the event's waiting
 * logic and the scope that raises and clears the flags.
 */
#include "engine/run/runstate.h"

std::atomic<bool> g_bSimulationRunning{false};
std::atomic<bool> g_bCancelSimulation{false};
std::mutex g_csSimulation;
CManualResetEvent g_warningAnswerEvent{true};

void CManualResetEvent::Set()
{
    {
        std::lock_guard lock(m_Mutex);
        m_bSet = true;
    }
    // Notified after the lock is released, so a woken waiter need not block on the mutex again.
    m_Changed.notify_all();
}

void CManualResetEvent::Reset()
{
    std::lock_guard lock(m_Mutex);
    m_bSet = false;
}

void CManualResetEvent::Wait()
{
    std::unique_lock lock(m_Mutex);
    // The predicate returns at once when the event is already set and sends spurious wake-ups back
    // to waiting.
    m_Changed.wait(lock, [this] { return m_bSet; });
}

bool CManualResetEvent::IsSet() const
{
    std::lock_guard lock(m_Mutex);
    return m_bSet;
}

bool isUserCancel(const std::string& text)
{
    return text == kUserCancel;
}

CRunFlagScope::CRunFlagScope()
{
    g_bSimulationRunning = true;
}

CRunFlagScope::~CRunFlagScope()
{
    // The cancel request goes first, while the run still counts as going.
    g_bCancelSimulation = false;
    g_bSimulationRunning = false;
}
