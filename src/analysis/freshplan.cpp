/*
 * Runs a simulation of the network and returns the planned routes of its best-ranked result row.
 */
#include "analysis/freshplan.h"

#include <stdexcept>
#include <string>

#include "engine/fast/fastengine.h"
#include "engine/parallel.h"
#include "engine/run/callbacknotifier.h"
#include "engine/run/runbody.h"
#include "engine/run/runsession.h"

std::optional<std::vector<NodeRoute>> routesOfFreshRun(CNetwork& network,
                                                       const std::optional<ChannelParameters>& channel)
{
    // A warning left unanswered goes on with the run.
    CRunSession session;
    CCallbackRunNotifier notifier(session);
    std::optional<std::string> error;
    // Set before Run so that a failure is caught as text and thrown only once Run has returned.
    notifier.onRunFailed = [&](const std::string& text) { error = text; };
    const CFastEngine engine(defaultEngineThreads());
    CSimulationRun run(&network, notifier, engine, session);
    if (channel)
        run.setChannel(*channel);
    run.Run();
    if (error)
        throw std::runtime_error(*error);
    // Checked before bestResultRow, so a row is chosen only from delivered, non-empty results.
    if (!run.delivered() || run.results().rowCount() == 0)
        return std::nullopt;
    return plannedRoutesOfRow(run.results(), bestResultRow(run.rankVector()));
}
