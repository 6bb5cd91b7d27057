#pragma once
#include <condition_variable>
#include <mutex>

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
