#include "analysis/freshplan.h"

#include <stdexcept>
#include <string>

#include "engine/fast/fastengine.h"
#include "engine/parallel.h"
#include "engine/run/callbacknotifier.h"
#include "engine/run/runbody.h"
#include "engine/run/runstate.h"

std::optional<std::vector<NodeRoute>> routesOfFreshRun(CNetwork& network,
                                                       const std::optional<ChannelParameters>& channel)
{
    CCallbackRunNotifier notifier;
    std::optional<std::string> error;
    notifier.onShowError = [&](const std::string& text) { error = text; };
    notifier.onWaitForWarningAnswer = [] {
        g_warningAnswerEvent.Set();
        g_warningAnswerEvent.Wait();
        return true;
    };
    const CFastEngine engine(defaultEngineThreads());
    CSimulationRun run(&network, notifier, engine);
    if (channel)
        run.setChannel(*channel);
    run.Run();
    if (error)
        throw std::runtime_error(*error);
    if (!run.delivered() || run.results().n_rows == 0)
        return std::nullopt;
    return plannedRoutesOfRow(run.results(), bestResultRow(run.rankVector()));
}
