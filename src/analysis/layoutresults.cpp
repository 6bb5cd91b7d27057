/*
 * Takes the layout's link metrics through candidate enumeration and routing, has the fast engine
 * evaluate the candidates, and folds the outcomes in a callback into a count and a running best.
 */
#include "analysis/layoutresults.h"

#include <algorithm>

#include "engine/candidates.h"
#include "engine/driver.h"
#include "engine/fast/fastengine.h"
#include "engine/run/callbacknotifier.h"
#include "engine/run/runcontext.h"
#include "engine/run/runsession.h"

LayoutResults resultsOfLayout(const LayoutCut& layout, unsigned threads)
{
    const SimulationInputs& in = layout.inputs;
    // A session of its own: the search is not the planner's run, whose cancel request leaves it alone.
    CRunSession session;
    CCallbackRunNotifier notifier(session);
    CRunContext context(notifier, session);
    // Without a flagged node the list becomes just node 0, so the enumeration still has a node to
    // choose from.
    const arma::urowvec flagged = in.aggregationIndices.is_empty() ? arma::urowvec{0} : in.aggregationIndices;
    const CFastEngine engine(threads);
    const CandidateRoutes routes =
        engine
            .routeCandidates(
                layout.linkMetrics,
                [&] { return EnumerateCandidates(flagged, in.minAggNodes, in.maxAggNodes, context); })
            .get();
    const SimulationParameters params = makeSimulationParameters(in.bandwidthHz);
    const EvaluationInputs inputs{in.nodePositions.n_rows, in.dataRate, params, layout.channelMatrix,
                                  layout.linkMetrics};
    LayoutResults results;
    results.candidates = routes.candidates.size();
    engine.evaluateCandidates(inputs, routes, context, [&](std::size_t, CandidateResult&& r) {
        // The strict comparison keeps the earlier of equal outcomes, and an infinite queue never
        // replaces the initial infinity, so longestQueueLink can stay empty.
        if (r.finalLongestQueue < results.bestLongestQueue) {
            results.bestLongestQueue = r.finalLongestQueue;
            results.longestQueueLink = std::pair(r.diagnosis.queueFrom, r.diagnosis.queueTo);
        }
        // Counted apart from the best: a candidate at or above the limit can still set
        // longestQueueLink.
        results.results += r.finalLongestQueue < queueLimit;
    });
    return results;
}
