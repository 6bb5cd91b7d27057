#pragma once
#include <vector>

#include <armadillo>

#include "engine/routing.h"
#include "engine/scheduling.h"

// Traffic demand of every node of the extended network: r from the virtual sink (index N) to every
// real node, except the nodes listed as unreachable, which get none.
arma::mat buildE2eTraffic(arma::uword n, double dataRate, const std::vector<arma::uword>& unreachable);

// Total traffic on every link of the extended network, accumulated along the routes of the
// routing matrix from each demand's source towards its destination.
arma::mat computeLinkFlows(const arma::mat& e2eTraffic, const arma::umat& routingMatrix);

// The links with non-zero flow, in row-major order (from ascending, then to ascending).
FlowLinks flowLinksOf(const arma::mat& linkFlows);

// The non-zero entries of a candidate's N x N link flows, in row-major order: what the slots
// schedule, and all a dense matrix holds besides zeros.
struct LinkFlowList {
    FlowLinks links;
    arma::vec flows; // bit/s, one per link
};

// The entries of the dense flows, in row-major order.
LinkFlowList linkFlowListOf(const arma::mat& linkFlows);

// The flows of the routes from the virtual sink, from its row of the routing matrix alone: node d
// sends `dataRate` unless it is listed as unreachable. Every real node has one predecessor, so the
// flows live on those links, each adding the same traffic in the same order as computeLinkFlows
// does on the whole matrix.
LinkFlowList sinkLinkFlows(const SinkRoutes& sinkRoutes, double dataRate,
                           const std::vector<arma::uword>& unreachable);

// The N x N matrix of link flows that the list stands for.
arma::mat denseLinkFlows(const LinkFlowList& list, arma::uword n);
// The same matrix held sparse, as a kept result row holds it.
arma::sp_mat sparseLinkFlows(const LinkFlowList& list, arma::uword n);
