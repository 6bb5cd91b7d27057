#pragma once
#include <functional>

// Runs work(0) .. work(count - 1) at the same time, work(0) on the calling thread, and returns
// when all are done. A count of 0 or 1 runs work(0) alone.
void runOnThreads(unsigned count, const std::function<void(unsigned)>& work);
