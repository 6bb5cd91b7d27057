#pragma once
#include <vector>

#include <armadillo>

#include "common/resultstable.h"

// A node's place in a routing tree towards the aggregation nodes.
struct NodeRoute {
    int parent = -1;      // the next node towards the aggregation layer; -1 for none
    int hops = -1;        // links to the aggregation node: 0 for an aggregation node, -1 without a route
    int aggregation = -1; // the aggregation node the route ends at; -1 without a route
};

// The route of every node to its nearest aggregation node by total metric, as the simulation
// routes a candidate set: the parent of a node is its predecessor on the route from the virtual
// sink, with the simulation's choice among equal routes, on up to `threads` threads.
std::vector<NodeRoute> plannedRoutes(const arma::mat& linkMetrics, const arma::urowvec& aggregationNodes,
                                     unsigned threads = 1);

// The routes of one row of a results table, on the row's link metrics and aggregation nodes.
std::vector<NodeRoute> plannedRoutesOfRow(const ResultsTable& table, arma::uword row);
// The row ranked best by the rank vector; the first row when there are no ranks.
arma::uword bestResultRow(const arma::mat& rankVector);
