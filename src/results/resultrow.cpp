/*
 * Turns the matrices of one result into what a map draws. BuildResultLinkList does the main work:
 * it visits each node pair once, drops pairs with neither a good metric nor traffic, and takes
 * positions from the network and colour and width from the values of both directions.
 * BuildResultLinks runs it and keeps only the drawn part, while HasUsableLinks is a separate test
 * that needs no network.
 */
#include "results/resultrow.h"

#include <algorithm>
#include <cmath>

#include "common/linkcolour.h"
#include "model/network.h"

std::vector<int> aggregationIndices(const arma::mat& apIndices)
{
    std::vector<int> indices;
    indices.reserve(apIndices.n_elem);
    // Converting NaN or infinity to int is undefined, so such an entry becomes -1; it is kept so
    // that the other entries stay at their positions.
    for (double value : apIndices)
        indices.push_back(std::isfinite(value) ? static_cast<int>(value) : -1);
    return indices;
}

bool HasUsableLinks(const arma::mat& linkMetrics, const arma::sp_mat& linkFlows)
{
    const bool usable = std::any_of(linkMetrics.begin(), linkMetrics.end(),
                                    [](double q) { return std::isfinite(q) && q < 10.0; });
    // A zero entry is a finite flow as well.
    const double* values = linkFlows.values;
    const bool flows =
        linkFlows.n_nonzero < linkFlows.n_elem
        || std::any_of(values, values + linkFlows.n_nonzero, [](double f) { return std::isfinite(f); });
    return usable && flows;
}

std::vector<CResultLink> BuildResultLinkList(const arma::mat& linkMetrics, const arma::sp_mat& linkFlows,
                                             const CNetwork& network)
{
    std::vector<CResultLink> links;
    // Matrices from another network state (nodes removed since the run) are cut to what
    // both the matrices and the node list hold.
    const arma::uword count = std::min({linkMetrics.n_cols, linkMetrics.n_rows, linkFlows.n_cols,
                                        linkFlows.n_rows, static_cast<arma::uword>(network.nodeCount())});
    const double dataRate = network.dataRate();
    for (arma::uword i = 0; i < count; ++i) {
        // Staying below i skips the diagonal and meets each pair once: three nodes give (1,0),
        // (2,0) and (2,1).
        for (arma::uword j = 0; j < i; ++j) {
            const double qij = linkMetrics(i, j);
            const double qji = linkMetrics(j, i);
            const double fij = linkFlows(i, j);
            const double fji = linkFlows(j, i);
            // The negated comparisons let NaN count as no good link and no traffic; written as qij
            // >= 2.0, the test would be false for NaN and the pair would stay.
            if (!(qij < 2.0) && !(qji < 2.0) && !(fij > 0.0) && !(fji > 0.0))
                continue;
            const CNetworkNode* a = network.node(static_cast<int>(i));
            const CNetworkNode* b = network.node(static_cast<int>(j));
            if (!a || !b)
                continue;
            const double quality = std::min(qij, qji);
            const double flow = (fij + fji) * 0.5;
            CResultLink link{static_cast<int>(i), static_cast<int>(j), quality, flow, {}};
            link.drawn.lat1 = a->latitude();
            link.drawn.lng1 = a->longitude();
            link.drawn.lat2 = b->latitude();
            link.drawn.lng2 = b->longitude();
            link.drawn.strokeColor = flow == 0.0 ? kLinkIdleColour : LinkScaleColour(quality);
            link.drawn.strokeOpacity = 1.0;
            // Flows of 1000 and 3000 have the mean 2000, which at a data rate of 4000 gives width
            // 1.5.
            link.drawn.strokeWeight = flow / dataRate + 1.0;
            links.push_back(std::move(link));
        }
    }
    return links;
}

CVXDrawLinkArray BuildResultLinks(const arma::mat& linkMetrics, const arma::sp_mat& linkFlows,
                                  const CNetwork& network)
{
    CVXDrawLinkArray links;
    for (const CResultLink& link : BuildResultLinkList(linkMetrics, linkFlows, network))
        links.Add(link.drawn);
    return links;
}
