#pragma once
#include <vector>

#include <armadillo>

#include "common/resultstable.h"
#include "engine/minimalcut.h"

// The same cut as ComputeMinimalCut, edge for edge, found faster: the graph library's minimal cut
// runs one maximum adjacency search from every node and keeps the first search whose best proper
// prefix has the fewest crossing edges. Here the searches use the same priority queue with the same
// operations in the same order on a compact adjacency list, and run `threads` at a time; the search
// that wins is the same whatever the number of threads.
CutEdgeList ComputeMinimalCutFast(const arma::mat& linkMetrics, double limit, unsigned threads);

// Number of edges of a minimal cut of the good links (their edge connectivity) without listing
// them: the size of ComputeMinimalCut's list, found on a sparse graph of the good links. Needs at
// least two nodes, as the cut does.
std::size_t goodLinkConnectivity(const arma::mat& linkMetrics, double limit = goodLinkLimit);

// The good links of a layout, kept to find the size of its minimal cut after a change at one node
// in memory that grows with the links, not with the square of the nodes.
class CGoodLinkGraph {
public:
    explicit CGoodLinkGraph(const arma::mat& linkMetrics, double limit = goodLinkLimit);

    // goodLinkConnectivity of the metrics whose links of node x (both ways) are `metricsOfX`, the
    // others unchanged.
    std::size_t connectivityWithNode(arma::uword x, const arma::vec& metricsOfX) const;

private:
    std::vector<std::size_t> m_First;
    std::vector<std::size_t> m_Neighbours;
    double m_dLimit;
};

// Number of edges of the minimal cut of the good links on every core, as the loaded results of a
// run report it.
std::size_t minimalCutSize(const arma::mat& linkMetrics);
