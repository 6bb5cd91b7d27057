/*
 * Maps a stage's steps onto the whole run's percentage and carries its cancel check and progress
 * reports.
 */
#include "engine/run/runcontext.h"

#include <algorithm>

#include "engine/run/runcancelled.h"
#include "engine/run/runnotifier.h"
#include "engine/run/runsession.h"

int ProgressSpan::at(int done, int total) const
{
    // Start 20, 4 parts and 5 of 10 steps give 20 + 500 / 40 = 32.5, cut to 32; total must be
    // above zero.
    return static_cast<int>(start + done * 100.0 / (std::max(parts, 1) * total));
}

void CRunContext::throwIfCancelled() const
{
    if (m_Session.cancelSimulationRequested())
        throw RunCancelled();
}

void CRunContext::reportProgress(int percent)
{
    m_nProgress = percent;
    m_Notifier.reportProgress(percent);
}
