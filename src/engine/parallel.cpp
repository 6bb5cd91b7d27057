#include "engine/parallel.h"

#include <thread>
#include <vector>

void runOnThreads(unsigned count, const std::function<void(unsigned)>& work)
{
    std::vector<std::jthread> others;
    for (unsigned t = 1; t < count; ++t)
        others.emplace_back(work, t);
    work(0);
}
