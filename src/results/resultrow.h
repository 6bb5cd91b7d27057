#pragma once
#include <armadillo>
#include <vector>

#include "common/drawlinks.h"

class CNetwork;

// What one row of a results table holds for a map: its aggregation nodes and its links as drawn.

// Aggregation node indices of one result row (column 0) as integers.
std::vector<int> aggregationIndices(const arma::mat& apIndices);

// One drawn link of a result with the node pair it joins and the values it is drawn from.
struct CResultLink {
    int from = 0; // node index of the first end (the larger index of the pair)
    int to = 0;
    double quality = 0.0; // the better direction's metric
    double flow = 0.0;    // mean flow of both directions, bit/s
    _tagDrawLink drawn;
};

// The links of one result: a line for every pair that has a good link (metric below 2.0) or
// carries traffic; grey for unused links, else the colour of the better direction's metric;
// width = mean flow / data rate + 1.
std::vector<CResultLink> BuildResultLinkList(const arma::mat& linkMetrics, const arma::sp_mat& linkFlows,
                                             const CNetwork& network);
// The same links as the map stores them.
CVXDrawLinkArray BuildResultLinks(const arma::mat& linkMetrics, const arma::sp_mat& linkFlows,
                                  const CNetwork& network);
// Whether a result has links worth drawing: some finite metric below 10 and some finite flow.
// Without them the map shows the repetition warning instead of links.
bool HasUsableLinks(const arma::mat& linkMetrics, const arma::sp_mat& linkFlows);
