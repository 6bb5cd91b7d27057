/*
 * Turns a DIResult into coloured map links between node positions. reportedPairs merges routes and
 * reports of both directions into one list of pairs, and BuildDIDisplay styles each pair by mode
 * and by whether it is a route.
 */
#include "analysis/dilinks.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/linkcolour.h"
#include "model/network.h"
#include "model/networkbounds.h"

namespace {

bool anyUsableMetric(const std::vector<DIReportedMetric>& metrics)
{
    return std::any_of(metrics.begin(), metrics.end(),
                       [](const DIReportedMetric& m) { return std::isfinite(m.metric) && m.metric < 10.0; });
}

// Every pair i < j that a route or a report in either direction names, in loop order.
std::vector<std::pair<int, int>> reportedPairs(const DIResult& result, int n)
{
    std::vector<std::pair<int, int>> pairs(result.routes);
    for (const DIReportedMetric& m : result.linkMetrics)
        if (m.from != m.to)
            pairs.push_back(std::minmax(m.from, m.to));
    // The second index is the larger one, so testing it alone covers both.
    std::erase_if(pairs, [n](const std::pair<int, int>& p) { return p.second >= n; });
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    return pairs;
}

} // namespace

DIDisplay BuildDIDisplay(const DIResult& result, const CNetwork& network, DIMode mode)
{
    DIDisplay display;
    display.usable = anyUsableMetric(result.linkMetrics) && result.nodeCount > 0;
    display.aggregationNodes.assign(result.aggregationNodes.begin(), result.aggregationNodes.end());
    display.bounds = computeLinkBounds(&network);
    // Aggregation nodes and bounds are already filled in, so an unusable result still carries
    // them; only the links stay empty.
    if (!display.usable)
        return display;

    const bool routes = mode == DIMode::Routes;
    // The smaller of the two counts keeps every index valid when result and network differ in
    // size.
    for (const auto& [i, j] : reportedPairs(result, std::min(result.nodeCount, network.nodeCount()))) {
        const CNetworkNode* from = network.node(i);
        const CNetworkNode* to = network.node(j);
        if (!from || !to)
            continue;
        // A direction without a report counts as +inf, so 1.5 one way and nothing the other gives
        // 1.5; a route that neither side reported stays +inf.
        const double q = std::min(result.linkMetric(i, j), result.linkMetric(j, i));
        _tagDrawLink link;
        link.strokeOpacity = 1.0;
        if (result.isRoute(i, j)) {
            link.strokeColor = LinkScaleColour(q);
            link.strokeWeight = routes ? 10.0 : 3.0;
        } else {
            link.strokeColor = routes ? kLinkIdleColour : LinkScaleColour(q);
            link.strokeWeight = routes ? 1.0 : 3.0;
        }
        link.lat1 = from->latitude();
        link.lng1 = from->longitude();
        link.lat2 = to->latitude();
        link.lng2 = to->longitude();
        display.links.Add(link);
        // Added together with the link, after the null check, so that both lists keep the same
        // positions.
        display.linkEnds.emplace_back(i, j);
    }
    return display;
}
