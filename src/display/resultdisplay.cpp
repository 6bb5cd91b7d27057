#include "display/resultdisplay.h"

#include <algorithm>
#include <cmath>

#include "common/linkcolour.h"
#include "display/resultstepping.h"
#include "engine/routing.h"
#include "model/codepage.h"
#include "model/network.h"
#include "strings/stringids.h"

namespace {

DrawLinksRequestPtr markingRequest(const std::vector<int>& aggregation)
{
    auto request = std::make_shared<DrawLinksRequest>();
    request->aggregationNodes.assign(aggregation.begin(), aggregation.end());
    return request;
}

// Nodes that no chain of links joins to the row's aggregation nodes: the run left their traffic
// out, and the display marks them as hazards and names them.
std::vector<int> nodesWithoutRoute(const arma::mat& linkMetrics, const std::vector<int>& aggregation)
{
    std::vector<arma::uword> sinks;
    for (int a : aggregation)
        if (a >= 0 && static_cast<arma::uword>(a) < linkMetrics.n_rows)
            sinks.push_back(static_cast<arma::uword>(a));
    if (sinks.empty() || linkMetrics.n_rows != linkMetrics.n_cols)
        return {};
    std::vector<int> nodes;
    for (arma::uword node : unreachableNodes(linkMetrics, arma::urowvec(sinks)))
        nodes.push_back(static_cast<int>(node));
    return nodes;
}

} // namespace

bool HasUsableLinks(const arma::mat& linkMetrics, const arma::mat& linkFlows)
{
    const bool usable = std::any_of(linkMetrics.begin(), linkMetrics.end(),
                                    [](double q) { return std::isfinite(q) && q < 10.0; });
    const bool flows =
        std::any_of(linkFlows.begin(), linkFlows.end(), [](double f) { return std::isfinite(f); });
    return usable && flows;
}

std::vector<CResultLink> BuildResultLinkList(const arma::mat& linkMetrics, const arma::mat& linkFlows,
                                             const CNetwork& network)
{
    std::vector<CResultLink> links;
    // Matrices from another network state (nodes removed since the run) are cut to what
    // both the matrices and the node list hold.
    const arma::uword count = std::min({linkMetrics.n_cols, linkMetrics.n_rows, linkFlows.n_cols,
                                        linkFlows.n_rows, static_cast<arma::uword>(network.nodeCount())});
    const double dataRate = network.m_nDataRate;
    for (arma::uword i = 0; i < count; ++i) {
        for (arma::uword j = 0; j < i; ++j) {
            const double qij = linkMetrics(i, j);
            const double qji = linkMetrics(j, i);
            const double fij = linkFlows(i, j);
            const double fji = linkFlows(j, i);
            if (!(qij < 2.0) && !(qji < 2.0) && !(fij > 0.0) && !(fji > 0.0))
                continue;
            const CNetworkNode* a = network.node(static_cast<int>(i));
            const CNetworkNode* b = network.node(static_cast<int>(j));
            if (!a || !b)
                continue;
            const double quality = std::min(qij, qji);
            const double flow = (fij + fji) * 0.5;
            CResultLink link{static_cast<int>(i), static_cast<int>(j), quality, flow, {}};
            link.drawn.lat1 = a->m_dLatitude;
            link.drawn.lng1 = a->m_dLongitude;
            link.drawn.lat2 = b->m_dLatitude;
            link.drawn.lng2 = b->m_dLongitude;
            link.drawn.strokeColor = flow == 0.0 ? kLinkIdleColour : LinkScaleColour(quality);
            link.drawn.strokeOpacity = 1.0;
            link.drawn.strokeWeight = flow / dataRate + 1.0;
            links.push_back(std::move(link));
        }
    }
    return links;
}

CVXDrawLinkArray BuildResultLinks(const arma::mat& linkMetrics, const arma::mat& linkFlows,
                                  const CNetwork& network)
{
    CVXDrawLinkArray links;
    for (const CResultLink& link : BuildResultLinkList(linkMetrics, linkFlows, network))
        links.Add(link.drawn);
    return links;
}

CResultDisplay BuildResultDisplay(const ResultsTable& table, arma::uword row, const CNetwork* network,
                                  std::size_t minimalCutSize, const TextLookup& lookup)
{
    CResultDisplay display;
    if (table.n_rows == 0 || table.n_cols <= ColumnLinkFlows || row >= table.n_rows) {
        display.noResults = true;
        display.aggregationRequest = std::make_shared<DrawLinksRequest>();
        display.summary.push_back(COutputEntry::message(IDS_NETWORKUNREALISABLE, {}, lookup));
        return display;
    }
    const std::vector<int> aggregation = aggregationIndices(table(row, ColumnApIndices));
    const arma::mat& linkMetrics = table(row, ColumnLinkMetrics);
    const arma::mat& linkFlows = table(row, ColumnLinkFlows);
    display.bounds = computeLinkBounds(network);

    display.summary.push_back(COutputEntry::message(
        IDS_OUTPUTPANE_TEXT,
        {static_cast<int>(row + 1), static_cast<int>(table.n_rows), static_cast<int>(minimalCutSize)},
        lookup));
    display.summary.push_back(
        COutputEntry::text(cp1252ToUtf8(": " + aggregationNodesText(aggregation, network))));
    const std::vector<int> unreachable = nodesWithoutRoute(linkMetrics, aggregation);
    if (!unreachable.empty()) {
        display.summary.push_back(COutputEntry::text("\n"));
        display.summary.push_back(COutputEntry::message(
            IDS_UNREACHABLENODES, {cp1252ToUtf8(aggregationNodesText(unreachable, network))}, lookup));
    }
    display.aggregationRequest = markingRequest(aggregation);

    display.highPacketCount = !HasUsableLinks(linkMetrics, linkFlows);
    if (display.highPacketCount)
        display.repetitionWarning.push_back(COutputEntry::message(IDS_HIGHPACKETCOUNT, {}, lookup));
    display.linkRequest = markingRequest(aggregation);
    display.linkRequest->hazardNodes.assign(unreachable.begin(), unreachable.end());
    if (network)
        *display.linkRequest->links = BuildResultLinks(linkMetrics, linkFlows, *network);
    return display;
}
