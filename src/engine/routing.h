#pragma once
#include <vector>

#include <armadillo>

// linkMetrics with one extra node, the virtual sink (index N), joined at zero cost to every
// aggregation node of the candidate and unreachable from all other nodes.
arma::mat extendLinkMetrics(const arma::mat& linkMetrics, const arma::urowvec& candidate);

// The sink row of the routing matrix of one candidate: entry j is the predecessor of real node j
// on its route from the virtual sink (N for an aggregation node, 0 where no route exists).
using SinkRoutes = arma::Row<arma::uword>;

// All-pairs minimum-metric routes (Floyd-Warshall): entry (i, j) is the node before j on the route
// from i to j, i itself for a direct link, 0 where no route exists. Among equal routes the one
// found first is kept.
arma::umat buildRoutingMatrix(const arma::mat& extLinkMetrics);

// Nodes (ascending) that no chain of usable links leads to from any node of the candidate: they
// have no route to the virtual sink.
std::vector<arma::uword> unreachableNodes(const arma::mat& linkMetrics, const arma::urowvec& candidate);
