#include "analysis/dilinks.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "map/core/linkcolour.h"
#include "model/network.h"

namespace {

bool anyUsableMetric(const arma::mat& metrics)
{
    return std::any_of(metrics.begin(), metrics.end(), [](double m) { return std::isfinite(m) && m < 10.0; });
}

} // namespace

DIDisplay BuildDIDisplay(const DIResult& result, const CNetwork& network, DIMode mode)
{
    DIDisplay display;
    const arma::mat& m = result.linkMetrics;
    const arma::mat& r = result.routes;
    display.usable = anyUsableMetric(m) && !r.is_empty();
    display.aggregationNodes.assign(result.aggregationNodes.begin(), result.aggregationNodes.end());
    display.bounds = computeLinkBounds(&network);
    if (!display.usable)
        return display;

    const arma::uword n = std::min<arma::uword>({m.n_rows, m.n_cols, r.n_rows, r.n_cols,
                                                static_cast<arma::uword>(network.nodeCount())});
    const bool routes = mode == DIMode::Routes;
    for (arma::uword i = 0; i < n; ++i) {
        for (arma::uword j = i + 1; j < n; ++j) {
            const CNetworkNode* from = network.m_Nodes[i].get();
            const CNetworkNode* to = network.m_Nodes[j].get();
            if (!from || !to)
                continue;
            const double q = std::min(m(i, j), m(j, i));
            _tagDrawLink link;
            link.strokeOpacity = 1.0;
            if (r(i, j) == kRouteMarker) {
                link.strokeColor = LinkScaleColour(q);
                link.strokeWeight = routes ? 10.0 : 3.0;
            } else if (q < std::numeric_limits<double>::infinity()) {
                link.strokeColor = routes ? kLinkIdleColour : LinkScaleColour(q);
                link.strokeWeight = routes ? 1.0 : 3.0;
            } else {
                continue;
            }
            link.lat1 = from->m_dLatitude;
            link.lng1 = from->m_dLongitude;
            link.lat2 = to->m_dLatitude;
            link.lng2 = to->m_dLongitude;
            display.links.Add(link);
            display.linkEnds.emplace_back(static_cast<int>(i), static_cast<int>(j));
        }
    }
    return display;
}
