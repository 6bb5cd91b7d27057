#pragma once
#include <armadillo>

#include "common/drawlinks.h"
#include "common/resultstable.h"

class CRunContext;

// A layout is robust when its minimal cut has at least this many edges.
inline constexpr unsigned robustDegree = 5;

// Number of good links of node i: entries of column i of linkMetrics below the good-link limit.
arma::uword goodLinkCount(const arma::mat& linkMetrics, arma::uword i);
// Nodes with fewer than robustDegree good links or exactly as many as the cut has edges, ascending.
std::vector<arma::uword> weakNodes(const arma::mat& linkMetrics, arma::uword cutSize);

// The verdict of the robustness check: the minimal cut found and its weak nodes (weakNodes).
struct RobustnessVerdict {
    CutEdgeList cut;
    std::vector<arma::uword> weakNodes;
};

// What the planner is warned of when the layout is not robust: the verdict and the good links in
// grey, with the aggregation nodes and the weak nodes marked, within the bounds of the nodes.
struct RobustnessWarning {
    RobustnessVerdict verdict;
    DrawLinksRequestPtr goodLinks;
    linkBounds bounds;
};

// Node positions in degrees, for showing the good links on the map.
struct NodeDegrees {
    const arma::vec& latitudes;
    const arma::vec& longitudes;
};

// When the layout is not robust (its minimal cut `cut` has fewer than robustDegree edges), warns the
// planner, waits for the answer in the run's session and returns it (true = go on); a robust layout
// returns true at once.
bool CheckRobustness(const arma::mat& linkMetrics, const CutEdgeList& cut,
                     const arma::urowvec& aggregationIndices, const NodeDegrees& nodes, CRunContext& context);
