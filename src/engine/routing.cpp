/*
 * Finds the routes between the aggregation nodes and all other nodes. A virtual sink tied to the
 * aggregation nodes at no cost turns the choice of the nearest one into an ordinary shortest-path
 * problem, solved for all pairs at once. A separate breadth-first search names the nodes that no
 * route reaches.
 */
#include "engine/routing.h"

#include <deque>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

} // namespace

arma::mat extendLinkMetrics(const arma::mat& linkMetrics, const arma::urowvec& candidate)
{
    arma::rowvec sinkLinks(linkMetrics.n_rows, arma::fill::value(kInf));
    // Candidate entries are used as column indices, so each must be below N.
    sinkLinks.elem(candidate).zeros();
    const arma::mat corner(1, 1, arma::fill::value(kInf));
    return arma::join_cols(arma::join_rows(linkMetrics, sinkLinks.t()), arma::join_rows(sinkLinks, corner));
}

arma::umat buildRoutingMatrix(const arma::mat& extLinkMetrics)
{
    const arma::uword m = extLinkMetrics.n_rows;
    arma::mat d(m, m, arma::fill::value(kInf));
    // Zero is also the index of a real node, so a 0 in the result does not by itself prove that a
    // route is missing.
    arma::umat p(m, m, arma::fill::zeros);
    for (arma::uword i = 0; i < m; ++i)
        for (arma::uword j = 0; j < m; ++j)
            if (extLinkMetrics(i, j) < kInf) {
                d(i, j) = extLinkMetrics(i, j);
                p(i, j) = i;
            }
    // The intermediate node k has to be the outermost loop: each pass relies on the best routes
    // through all smaller k. A missing link is infinite, and infinity is not greater than
    // infinity, so unreachable pairs stay untouched.
    for (arma::uword k = 0; k < m; ++k)
        for (arma::uword i = 0; i < m; ++i)
            for (arma::uword j = 0; j < m; ++j)
                if (d(i, j) > d(i, k) + d(k, j)) {
                    d(i, j) = d(i, k) + d(k, j);
                    // The last hop is that of the route from k to j. If 0-1 and 1-2 cost 1 and 0-2
                    // costs 3, k = 1 lowers d(0, 2) to 2 and sets p(0, 2) to p(1, 2) = 1.
                    p(i, j) = p(k, j);
                }
    return p;
}

std::vector<arma::uword> unreachableNodes(const arma::mat& linkMetrics, const arma::urowvec& candidate)
{
    const arma::uword n = linkMetrics.n_rows;
    std::vector<bool> reached(n, false);
    std::deque<arma::uword> pending;
    for (arma::uword a : candidate)
        if (!reached[a]) {
            reached[a] = true;
            pending.push_back(a);
        }
    // Routes run from the sink side towards a node, over links u -> v with a finite metric.
    while (!pending.empty()) {
        const arma::uword u = pending.front();
        pending.pop_front();
        for (arma::uword v = 0; v < n; ++v)
            if (!reached[v] && linkMetrics.at(u, v) < kInf) {
                // Marking a node when it is queued, not when it is taken out, keeps it from being
                // queued twice.
                reached[v] = true;
                pending.push_back(v);
            }
    }
    std::vector<arma::uword> unreachable;
    for (arma::uword v = 0; v < n; ++v)
        if (!reached[v])
            unreachable.push_back(v);
    return unreachable;
}
