#include "analysis/plannedroutes.h"

#include <algorithm>

#include "engine/fast/fastrouting.h"
#include "engine/routing.h"

namespace {

// Row N of the routing matrix: the shared pass where it applies, else the full one (both give the
// same predecessors where the shared one applies).
SinkRoutes sinkRow(const arma::mat& linkMetrics, const arma::urowvec& aggregationNodes, unsigned threads)
{
    if (auto shared = routeFromSink(linkMetrics, {aggregationNodes}, threads))
        return std::move(shared->front());
    const arma::umat routing = buildRoutingMatrix(extendLinkMetrics(linkMetrics, aggregationNodes));
    return routing.row(linkMetrics.n_rows);
}

} // namespace

std::vector<NodeRoute> plannedRoutes(const arma::mat& linkMetrics, const arma::urowvec& aggregationNodes,
                                     unsigned threads)
{
    const arma::uword n = linkMetrics.n_rows;
    std::vector<NodeRoute> routes(n);
    if (n == 0)
        return routes;
    const SinkRoutes sink = sinkRow(linkMetrics, aggregationNodes, threads);
    std::vector<bool> routed(n, true);
    for (arma::uword v : unreachableNodes(linkMetrics, aggregationNodes))
        routed[v] = false;
    for (arma::uword d = 0; d < n; ++d) {
        if (!routed[d])
            continue;
        NodeRoute& route = routes[d];
        route.parent = sink(d) == n ? -1 : static_cast<int>(sink(d));
        // Every chain of a routed node ends at the sink; the bound only guards the walk.
        int hops = 0;
        for (arma::uword v = d; v != n && hops <= static_cast<int>(n); v = sink(v)) {
            route.aggregation = static_cast<int>(v);
            ++hops;
        }
        route.hops = hops - 1;
    }
    return routes;
}

std::vector<NodeRoute> plannedRoutesOfRow(const ResultsTable& table, arma::uword row)
{
    return plannedRoutes(table(row, ColumnLinkMetrics),
                         arma::conv_to<arma::urowvec>::from(table(row, ColumnApIndices)));
}

arma::uword bestResultRow(const arma::mat& rankVector)
{
    return rankVector.is_empty() ? 0 : rankVector.index_min();
}
