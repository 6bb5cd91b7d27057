/*
 * Decides how many threads a piece of work deserves and runs it on them, the calling thread taking
 * the first share.
 */
#include "engine/parallel.h"

#include <algorithm>
#include <thread>
#include <vector>

unsigned defaultEngineThreads()
{
    return std::max(1u, std::thread::hardware_concurrency());
}

unsigned threadsFor(unsigned threads, std::size_t items, std::size_t itemsPerThread)
{
    // With 100 items at 30 per thread, at most 3 threads are used. `itemsPerThread` must not be 0.
    const std::size_t worthwhile = std::max<std::size_t>(items / itemsPerThread, 1);
    return static_cast<unsigned>(std::clamp<std::size_t>(threads, 1, worthwhile));
}

void runOnThreads(unsigned count, const std::function<void(unsigned)>& work)
{
    // Each jthread joins when this vector is destroyed, which makes the function wait.
    std::vector<std::jthread> others;
    for (unsigned t = 1; t < count; ++t)
        others.emplace_back(work, t);
    work(0);
}
