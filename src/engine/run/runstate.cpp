#include "engine/run/runstate.h"

#include <stdexcept>

#include "engine/run/runnotifier.h"

std::atomic<bool> g_bSimulationRunning{false};
std::atomic<bool> g_bCancelSimulation{false};
std::mutex g_csSimulation;
CManualResetEvent g_warningAnswerEvent{true};
RunProgress g_runProgress;

void CManualResetEvent::Set()
{
    {
        std::lock_guard lock(m_Mutex);
        m_bSet = true;
    }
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
    m_Changed.wait(lock, [this] { return m_bSet; });
}

bool CManualResetEvent::IsSet() const
{
    std::lock_guard lock(m_Mutex);
    return m_bSet;
}

void throwIfCancelled()
{
    if (g_bCancelSimulation.load())
        throw std::runtime_error(kUserCancel);
}

bool isUserCancel(const std::string& text)
{
    return text == kUserCancel;
}

void reportProgress(CRunNotifier& notifier, int percent)
{
    g_runProgress.value = percent;
    notifier.reportProgress(percent);
}
