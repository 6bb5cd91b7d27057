#include "engine/flows.h"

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
            flows(u, d) += t;
            arma::uword c = u;
            while (c != s) {
                const arma::uword prev = P(s, c);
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
