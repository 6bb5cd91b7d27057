#pragma once
#include <cstddef>
#include <functional>

// The cores of this machine, at least 1: the fast engine's default number of threads.
unsigned defaultEngineThreads();

// How many of up to `threads` threads to give `items` pieces of work, when fewer than
// `itemsPerThread` pieces are not worth a thread of their own: at least 1.
unsigned threadsFor(unsigned threads, std::size_t items, std::size_t itemsPerThread);

// Runs work(0) .. work(count - 1) at the same time, work(0) on the calling thread, and returns
// when all are done. A count of 0 or 1 runs work(0) alone.
void runOnThreads(unsigned count, const std::function<void(unsigned)>& work);
