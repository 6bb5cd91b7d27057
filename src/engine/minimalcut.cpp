/*
 * Finds where a network is easiest to split: the good links become an unweighted graph, Boost's
 * Stoer-Wagner search puts each node on one of two sides, and the links running between the sides
 * are returned. Both functions apply the same test to the lower triangle of the metrics, so the
 * edges reported are the ones the graph was built from.
 */
#include "engine/minimalcut.h"

#include <sstream>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/one_bit_color_map.hpp>
#include <boost/graph/stoer_wagner_min_cut.hpp>
#include <boost/property_map/property_map.hpp>

#include "engine/debugtrace.h"

namespace {

using GoodLinkGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS>;

} // namespace

CutEdgeList ComputeMinimalCut(const arma::mat& linkMetrics, double limit)
{
    const arma::uword n = linkMetrics.n_rows;
    GoodLinkGraph graph(n);
    for (arma::uword i = 0; i < n; ++i)
        for (arma::uword j = 0; j < i; ++j)
            if (linkMetrics(i, j) < limit)
                boost::add_edge(j, i, graph);

    // Every good link weighs the same; only the side of each vertex is used, not the cut weight.
    const auto weights = boost::make_static_property_map<GoodLinkGraph::edge_descriptor>(1);
    // One bit per vertex is enough, since a cut only has two sides. Which side gets the 1 does not
    // matter, as the sides are only compared.
    auto parities =
        boost::make_one_bit_color_map(boost::num_vertices(graph), boost::get(boost::vertex_index, graph));
    boost::stoer_wagner_min_cut(graph, weights, boost::parity_map(parities));

    std::vector<char> side(n);
    for (arma::uword i = 0; i < n; ++i)
        side[i] = boost::get(parities, i) ? 1 : 0;
    // The search yields sides but no edges, so these are collected again from the metrics.
    return crossingGoodLinks(linkMetrics, limit, side);
}

CutEdgeList crossingGoodLinks(const arma::mat& linkMetrics, double limit, const std::vector<char>& side)
{
    const arma::uword n = linkMetrics.n_rows;
    CutEdgeList edges;
    for (arma::uword i = 0; i < n; ++i)
        for (arma::uword j = 0; j < i; ++j)
            if (linkMetrics(i, j) < limit && side[j] != side[i])
                edges.emplace_back(static_cast<unsigned>(j), static_cast<unsigned>(i));

    if (debugTraceEnabled()) {
        std::ostringstream trace;
        trace << "Minimaler Schnitt: \n";
        for (const auto& [a, b] : edges)
            trace << a << ", " << b << '\n';
        debugTrace(trace.str());
    }
    return edges;
}
