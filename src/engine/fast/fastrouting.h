#pragma once
#include <optional>
#include <vector>

#include <armadillo>

#include "engine/routing.h"

// Routes from the virtual sink for several candidate sets at once.
//
// With non-negative metrics the extended Floyd-Warshall never improves a route between two real
// nodes through the virtual sink before its last iteration, so the real-node block evolves the same
// for every candidate. One pass over the real nodes therefore serves all candidates: at every
// iteration k each candidate's sink row is relaxed from row k exactly as the extended pass does,
// with the same additions, the same strict comparison and so the same predecessors.

// True when every metric is non-negative or missing (+inf or NaN), the condition under which the
// shared pass gives the extended pass's predecessors.
bool sharedRoutingApplies(const arma::mat& linkMetrics);

// The sink rows of all candidates, in candidate order, or nothing when the metrics do not meet
// sharedRoutingApplies (the caller then routes each candidate on its own). Up to `threads` threads
// share the pass; the routes are the same for any number.
std::optional<std::vector<SinkRoutes>> routeFromSink(const arma::mat& linkMetrics,
                                                     const std::vector<arma::urowvec>& candidates,
                                                     unsigned threads = 1);
