/*
 * Turns routes stored as predecessors into traffic per link, by walking each demand back from its
 * destination towards its source and adding its rate to the hops on the way. computeLinkFlows does
 * this on full matrices, while sinkLinkFlows needs only the virtual sink's row and leaves out the
 * links that start at the sink. Both lead to the same row-major list form, which can be expanded
 * again into a dense or a sparse matrix.
 */
#include "engine/flows.h"

#include <algorithm>

arma::mat buildE2eTraffic(arma::uword n, double dataRate, const std::vector<arma::uword>& unreachable)
{
    arma::mat traffic(n + 1, n + 1, arma::fill::zeros);
    traffic.submat(n, 0, n, n - 1).fill(dataRate);
    for (arma::uword d : unreachable)
        traffic(n, d) = 0.0;
    return traffic;
}

arma::mat computeLinkFlows(const arma::mat& e2eTraffic, const arma::umat& routingMatrix)
{
    const arma::umat& P = routingMatrix;
    const arma::uword m = e2eTraffic.n_rows;
    arma::mat flows(m, m, arma::fill::zeros);
    for (arma::uword s = 0; s < m; ++s) {
        for (arma::uword d = 0; d < m; ++d) {
            const double t = e2eTraffic(s, d);
            if (t == 0.0)
                continue;
            const arma::uword u = P(s, d);
            // The last hop is booked before the walk starts. For source 3 and route 3, 0, 2: P(3,
            // 2) = 0 books t on (0, 2), then P(3, 0) = 3 books t on (3, 0) and the walk ends.
            flows(u, d) += t;
            arma::uword c = u;
            while (c != s) {
                const arma::uword prev = P(s, c);
                // routeFromSink leaves predecessor 0 on nodes it never reached, so a chain can
                // arrive at node 0 and find 0 again; without this stop the loop would not end.
                if (prev == c)
                    break; // no route: the chain ends here
                flows(prev, c) += t;
                c = prev;
            }
        }
    }
    return flows;
}

FlowLinks flowLinksOf(const arma::mat& linkFlows)
{
    FlowLinks links;
    for (arma::uword from = 0; from < linkFlows.n_rows; ++from)
        for (arma::uword to = 0; to < linkFlows.n_cols; ++to)
            if (linkFlows(from, to) != 0.0)
                links.push_back({from, to});
    return links;
}

LinkFlowList linkFlowListOf(const arma::mat& linkFlows)
{
    LinkFlowList list{flowLinksOf(linkFlows), {}};
    list.flows.set_size(list.links.size());
    for (arma::uword l = 0; l < list.links.size(); ++l)
        list.flows(l) = linkFlows(list.links[l].tx, list.links[l].rx);
    return list;
}

LinkFlowList sinkLinkFlows(const SinkRoutes& sinkRoutes, double dataRate,
                           const std::vector<arma::uword>& unreachable)
{
    const arma::uword n = sinkRoutes.n_elem;
    const arma::uword sink = n;
    std::vector<char> sends(n, 1);
    for (arma::uword d : unreachable)
        sends[d] = 0;
    // into[c]: the flow on the link from c's predecessor to c.
    std::vector<double> into(n, 0.0);
    if (dataRate != 0.0)
        for (arma::uword d = 0; d < n; ++d) {
            if (!sends[d])
                continue;
            const arma::uword u = sinkRoutes(d);
            into[d] += dataRate;
            arma::uword c = u;
            while (c != sink) {
                const arma::uword prev = sinkRoutes(c);
                if (prev == c)
                    break; // no route: the chain ends here
                into[c] += dataRate;
                c = prev;
            }
        }

    // The links of the virtual sink are not real links.
    std::vector<arma::uword> carrying;
    // With n = 3 and the single route 3, 0, 1, 2, into holds 3r, 2r and r. Node 0 is dropped
    // because its predecessor is the sink, which leaves (0, 1) with 2r and (1, 2) with r.
    for (arma::uword c = 0; c < n; ++c)
        if (sinkRoutes(c) != sink && into[c] != 0.0)
            carrying.push_back(c);
    // carrying ascends by receiver, and a stable sort keeps that order among equal transmitters,
    // so the result is row-major as in flowLinksOf.
    std::stable_sort(carrying.begin(), carrying.end(),
                     [&](arma::uword a, arma::uword b) { return sinkRoutes(a) < sinkRoutes(b); });
    LinkFlowList list;
    list.links.reserve(carrying.size());
    list.flows.set_size(carrying.size());
    for (arma::uword l = 0; l < carrying.size(); ++l) {
        list.links.push_back({sinkRoutes(carrying[l]), carrying[l]});
        list.flows(l) = into[carrying[l]];
    }
    return list;
}

arma::mat denseLinkFlows(const LinkFlowList& list, arma::uword n)
{
    arma::mat flows(n, n, arma::fill::zeros);
    for (arma::uword l = 0; l < list.links.size(); ++l)
        flows(list.links[l].tx, list.links[l].rx) = list.flows(l);
    return flows;
}

arma::sp_mat sparseLinkFlows(const LinkFlowList& list, arma::uword n)
{
    arma::umat locations(2, list.links.size());
    for (arma::uword l = 0; l < list.links.size(); ++l) {
        locations(0, l) = list.links[l].tx;
        locations(1, l) = list.links[l].rx;
    }
    // The constructor sorts the locations into column order itself, but it rejects duplicates, so
    // a link may appear only once in the list.
    return arma::sp_mat(locations, list.flows, n, n);
}
