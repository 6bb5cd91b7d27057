/*
 * Builds a network's inputs, channel matrix, link metrics and minimal cut in that order, each
 * stage feeding the next, and keeps them in one struct so that they stay consistent. A separate
 * flood fill takes the metrics and the cut and flags the nodes outside the biggest connected part.
 */
#include "analysis/layoutcut.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "engine/channelmodel.h"
#include "engine/fast/fastminimalcut.h"
#include "engine/linkmetrics.h"
#include "engine/minimalcut.h"
#include "model/network.h"

LayoutCut layoutCutOf(const CNetwork& network, unsigned threads)
{
    return layoutCutOf(network, nominalChannelParameters(network.frequencyBand()), threads);
}

LayoutCut layoutCutOf(const CNetwork& network, const ChannelParameters& channel, unsigned threads)
{
    if (network.nodeCount() < 2 || simulationObstacle(network) != SimulationObstacle::None)
        throw std::invalid_argument("The network needs at least two nodes and no empty node slots");
    LayoutCut layout;
    layout.channel = channel;
    layout.inputs = buildSimulationInputs(network, channel);
    const SimulationInputs& in = layout.inputs;
    layout.channelMatrix = ComputeChannelMatrix(in.nodePositions, in.nodeAttenuations, in.nodeTypes, threads,
                                                in.pathLossExponent);
    layout.linkMetrics =
        ComputeLinkMetrics(layout.channelMatrix, makeSimulationParameters(in.bandwidthHz), threads);
    layout.cut = ComputeMinimalCutFast(layout.linkMetrics, goodLinkLimit, threads);
    return layout;
}

std::vector<char> weakPartOf(const arma::mat& linkMetrics, const CutEdgeList& cut)
{
    const arma::uword n = linkMetrics.n_rows;
    const std::set<CutEdge> crossing(cut.begin(), cut.end());
    // -1 marks a node not reached yet; other values index partSize.
    std::vector<int> part(n, -1);
    std::vector<arma::uword> partSize;
    for (arma::uword start = 0; start < n; ++start) {
        if (part[start] >= 0)
            continue;
        const int id = static_cast<int>(partSize.size());
        partSize.push_back(0);
        std::vector<arma::uword> stack{start};
        part[start] = id;
        while (!stack.empty()) {
            const arma::uword u = stack.back();
            stack.pop_back();
            ++partSize[id];
            for (arma::uword v = 0; v < n; ++v) {
                // The smaller index goes first because the lookup in crossing needs one fixed
                // order; the metric is read below the diagonal.
                const auto edge = CutEdge(std::min(u, v), std::max(u, v));
                if (part[v] < 0 && v != u && linkMetrics(edge.second, edge.first) < goodLinkLimit
                    && !crossing.contains(edge)) {
                    // Marked when pushed, not when popped, so no node is stacked or counted twice.
                    part[v] = id;
                    stack.push_back(v);
                }
            }
        }
    }
    // Among equally large parts the first found wins, the one with the lowest node index. With
    // nodes 0 and 1 cut off from 2, 3 and 4, partSize is {2, 3}, largest is 1 and the flags are 1,
    // 1, 0, 0, 0.
    const auto largest =
        static_cast<int>(std::max_element(partSize.begin(), partSize.end()) - partSize.begin());
    std::vector<char> weak(n);
    for (arma::uword i = 0; i < n; ++i)
        weak[i] = part[i] != largest;
    return weak;
}
