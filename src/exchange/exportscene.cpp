/*
 * Builds the scenes that the exporters write, from a network alone, from drawn links or from one
 * row of a results table. The two richer builders start from sceneOfNetwork and add links and
 * markings to it. sceneOfResult checks the row, the matrix sizes and the aggregation indices
 * before using them and throws ExportError on a mismatch. A scene only points to its network,
 * which must outlive it.
 */
#include "exchange/exportscene.h"

#include <algorithm>
#include <limits>
#include <string>

#include "model/network.h"
#include "results/resultrow.h"

bool ExportScene::showsAggregation(int index) const
{
    // Once the list has an entry it alone decides: with {3}, node 3 is shown and the flags of the
    // other nodes are ignored.
    if (aggregationNodes.empty()) {
        const CNetworkNode* node = network ? network->node(index) : nullptr;
        return node && node->aggregation();
    }
    return std::find(aggregationNodes.begin(), aggregationNodes.end(), index) != aggregationNodes.end();
}

bool ExportScene::showsHazard(int index) const
{
    return std::find(hazardNodes.begin(), hazardNodes.end(), index) != hazardNodes.end();
}

ExportScene sceneOfNetwork(const CNetwork& network)
{
    ExportScene scene;
    scene.network = &network;
    return scene;
}

namespace {

// Compares exactly, so a link end is matched only if it carries the node's coordinates unrounded.
// Of several nodes at one position the lowest index is returned.
int nodeAt(const CNetwork& network, double latitude, double longitude)
{
    for (int i = 0; i < network.nodeCount(); ++i)
        if (const CNetworkNode* node = network.node(i);
            node && node->latitude() == latitude && node->longitude() == longitude)
            return i;
    return -1;
}

} // namespace

ExportScene sceneOfDrawnLinks(const CNetwork& network, const CVXDrawLinkArray& links,
                              std::vector<std::int32_t> aggregationNodes,
                              std::vector<std::int32_t> hazardNodes)
{
    ExportScene scene = sceneOfNetwork(network);
    for (int k = 0; k < links.GetSize(); ++k) {
        ExportLink link;
        link.drawn = links[k];
        link.from = nodeAt(network, link.drawn.lat1, link.drawn.lng1);
        link.to = nodeAt(network, link.drawn.lat2, link.drawn.lng2);
        // Keeps the rule that both ends are known or neither is; writeLink in the GeoJSON export
        // tests only one of them.
        if (link.from < 0 || link.to < 0)
            link.from = link.to = -1;
        scene.links.push_back(std::move(link));
    }
    // Indices outside the network are dropped without a message here, whereas sceneOfResult throws
    // for them.
    const auto outside = [&](std::int32_t index) { return index < 0 || index >= network.nodeCount(); };
    std::erase_if(aggregationNodes, outside);
    std::erase_if(hazardNodes, outside);
    scene.aggregationNodes = std::move(aggregationNodes);
    scene.hazardNodes = std::move(hazardNodes);
    return scene;
}

ExportScene sceneOfResult(const ResultsTable& table, const arma::mat& rankVector, int row,
                          const CNetwork& network)
{
    // The column count is tested first because the reads below need these columns, and a negative
    // row before the cast, which would turn it into a huge unsigned number. Messages count from 1,
    // so row 0 is called row 1.
    if (table.columnCount() < kResultsColumnCount || row < 0
        || static_cast<arma::uword>(row) >= table.rowCount())
        throw ExportError("the results table has no row " + std::to_string(row + 1)
                          + " with all four columns");
    const auto r = static_cast<arma::uword>(row);
    const arma::mat& apIndices = table(r, ColumnApIndices);
    const arma::mat& metrics = table(r, ColumnLinkMetrics);
    const arma::sp_mat flows = table.linkFlows(r);
    const arma::mat& queue = table(r, ColumnFinalLongestQueue);
    const auto n = static_cast<arma::uword>(network.nodeCount());
    if (metrics.n_rows != n || metrics.n_cols != n || flows.n_rows != n || flows.n_cols != n)
        throw ExportError("the matrices of result " + std::to_string(row + 1) + " do not fit the "
                          + std::to_string(n) + " nodes of the network");

    ExportScene scene = sceneOfNetwork(network);
    // The range test is negated so that NaN, which fails every comparison, is refused as well.
    // With 50 nodes, 49 passes and 50 throws.
    for (const double index : apIndices)
        if (!(index >= 0.0 && index < static_cast<double>(n)))
            throw ExportError("result " + std::to_string(row + 1)
                              + " names an aggregation node that the network lacks");
    for (const int index : aggregationIndices(apIndices))
        scene.aggregationNodes.push_back(index);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A rank vector shorter than the table or an empty queue matrix gives NaN for that figure
    // instead of an error.
    scene.result =
        ExportResult{row, static_cast<int>(table.rowCount()), r < rankVector.n_elem ? rankVector(r) : nan,
                     queue.is_empty() ? nan : queue(0)};
    // A result without usable links shows its aggregation markings alone, as on the map.
    if (HasUsableLinks(metrics, flows))
        for (const CResultLink& link : BuildResultLinkList(metrics, flows, network))
            scene.links.push_back({link.drawn, link.from, link.to, link.quality, link.flow});
    return scene;
}
