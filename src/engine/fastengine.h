#pragma once
#include <functional>
#include <vector>

#include <armadillo>

#include "engine/evaluation.h"
#include "engine/simulationparameters.h"

class CRunNotifier;

// The cores of this machine, at least 1: the fast engine's default number of threads.
unsigned defaultEngineThreads();

// Evaluates every candidate set as evaluateCandidate does, with the same results bit for bit, but
// with one routing pass for all of them, the fast slot admission and `threads` candidates at a
// time. Each result goes to `deliver` on the calling thread in candidate order, whichever thread
// finished first. Progress is the share of all slots done. A cancel request stops every candidate
// within its current slot; the error of the first failing candidate in candidate order is raised,
// as the candidate loop would raise it.
void evaluateCandidatesFast(arma::uword n, unsigned dataRate, const SimulationParameters& params,
                            const arma::mat& G, const arma::mat& linkMetrics,
                            const std::vector<arma::urowvec>& candidates, CRunNotifier& notifier, unsigned threads,
                            const std::function<void(std::size_t, CandidateResult&&)>& deliver);
