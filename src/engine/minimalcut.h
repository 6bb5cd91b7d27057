#pragma once
#include <vector>

#include <armadillo>

#include "common/resultstable.h"

// A link with a metric below this (strictly) is a good link.
inline constexpr double goodLinkLimit = 2.0;

// The edges crossing a minimal cut of the graph whose edges are the pairs j < i with
// linkMetrics(i, j) < limit, listed as (j, i) with i ascending, then j ascending. A disconnected
// graph has the empty cut. Needs at least two nodes: fewer raise the graph library's error.
CutEdgeList ComputeMinimalCut(const arma::mat& linkMetrics, double limit);

// The good links (as above) whose nodes lie on different sides, in the same order; `side` holds
// one flag per node.
CutEdgeList crossingGoodLinks(const arma::mat& linkMetrics, double limit, const std::vector<char>& side);
