#pragma once
#include <functional>
#include <vector>

#include <armadillo>

#include "engine/evaluation.h"
#include "engine/fast/fastrouting.h"
#include "engine/parallel.h"
#include "engine/simulationparameters.h"

class CRunNotifier;

// The candidate sets with their routes from the virtual sink, found by routeFromSink with up to
// `threads` threads (nothing when the metrics do not allow one pass for all).
struct CandidateRoutes {
    std::vector<arma::urowvec> candidates;
    std::optional<std::vector<SinkRoutes>> sinkRoutes;
};
CandidateRoutes routeCandidates(const arma::mat& linkMetrics, std::vector<arma::urowvec> candidates,
                                unsigned threads);

// Evaluates every candidate set as evaluateCandidate does, with the same results bit for bit, but
// with the routes of routeCandidates (each candidate routed on its own when there are none), the fast slot
// admission and `threads` candidates at a time. Each result goes to `deliver` on the calling thread in
// candidate order, whichever thread finished first. Progress is the share of all slots done. A cancel request
// stops every candidate within its current slot; the error of the first failing candidate in candidate order
// is raised, as the candidate loop would raise it.
void evaluateCandidatesFast(arma::uword n, unsigned dataRate, const SimulationParameters& params,
                            const arma::mat& G, const arma::mat& linkMetrics,
                            const std::vector<arma::urowvec>& candidates,
                            const std::optional<std::vector<SinkRoutes>>& sinkRoutes, CRunNotifier& notifier,
                            unsigned threads,
                            const std::function<void(std::size_t, CandidateResult&&)>& deliver);
