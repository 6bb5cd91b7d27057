/*
 * Keeps one process-wide sink behind a mutex and passes trace text to it; without a sink the text
 * is dropped.
 */
#include "engine/debugtrace.h"

#include <mutex>
#include <sstream>

namespace {

std::mutex& sinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

DebugTraceSink& sinkSlot()
{
    static DebugTraceSink sink;
    return sink;
}

} // namespace

DebugTraceSink setDebugTraceSink(DebugTraceSink sink)
{
    std::lock_guard lock(sinkMutex());
    std::swap(sinkSlot(), sink);
    return sink;
}

bool debugTraceEnabled()
{
    std::lock_guard lock(sinkMutex());
    return static_cast<bool>(sinkSlot());
}

void debugTrace(const std::string& text)
{
    // The sink runs with the lock held, so it must not call any function of this interface itself.
    std::lock_guard lock(sinkMutex());
    if (sinkSlot())
        sinkSlot()(text);
}

void debugTraceMatrix(const std::string& label, const arma::mat& matrix)
{
    if (!debugTraceEnabled())
        return;
    std::ostringstream text;
    matrix.print(text, label);
    debugTrace(text.str());
}
