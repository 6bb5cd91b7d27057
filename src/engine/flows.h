#pragma once
#include <vector>

#include <armadillo>

#include "engine/scheduling.h"

// Traffic demand of every node of the extended network: r from the virtual sink (index N) to every
// real node, except the nodes listed as unreachable, which get none.
arma::mat buildE2eTraffic(arma::uword n, double dataRate, const std::vector<arma::uword>& unreachable);

// Total traffic on every link of the extended network, accumulated along the routes of the
// routing matrix from each demand's source towards its destination.
arma::mat computeLinkFlows(const arma::mat& e2eTraffic, const arma::umat& routingMatrix);

// The links with non-zero flow, in row-major order (from ascending, then to ascending).
FlowLinks flowLinksOf(const arma::mat& linkFlows);
