/*
 * Lets threads wait for a flag that a mutex guards and a condition variable announces.
 */
#include "engine/run/manualresetevent.h"

void CManualResetEvent::Set()
{
    {
        std::lock_guard lock(m_Mutex);
        m_bSet = true;
    }
    // Notified after unlocking, so woken waiters need not queue for the mutex.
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
