/*
 * Scores a candidate repair by reworking only what it can alter. The constructor copies the
 * network, inputs and metrics of the base layout; tryChange overwrites one node's entries in those
 * copies, scores them and puts them back, or passes a new node on to tryNewNode, which appends it,
 * reads the inputs and takes it off again. Every trial starts from the state the last one left, so
 * the copies must match the base layout again once a trial returns.
 */
#include "analysis/repairtrial.h"

#include <algorithm>
#include <cmath>

#include "engine/channelmodel.h"
#include "engine/fast/fastminimalcut.h"
#include "engine/linkmetrics.h"
#include "engine/minimalcut.h"
#include "engine/robustness.h"
#include "model/network.h"

namespace {

// A good link between two listed nodes counts twice, once from each end.
arma::uword weakLinksOf(const arma::mat& linkMetrics, const std::vector<arma::uword>& weak)
{
    arma::uword links = 0;
    for (arma::uword w : weak)
        links += goodLinkCount(linkMetrics, w);
    return links;
}

} // namespace

RepairScore repairScoreOf(const arma::mat& linkMetrics, const std::vector<arma::uword>& weak)
{
    return {goodLinkConnectivity(linkMetrics), weakLinksOf(linkMetrics, weak)};
}

std::unique_ptr<CNetwork> layoutCopy(const CNetwork& network)
{
    auto copy = std::make_unique<CNetwork>();
    copy->setFrequencyBand(network.frequencyBand());
    copy->setMinAggNodes(network.minAggNodes());
    copy->setMaxAggNodes(network.maxAggNodes());
    copy->setDataRate(network.dataRate());
    // Appending in the original order keeps node indices equal to the rows of the base matrices
    // and to the index a change names. Each slot must hold a node, as it is dereferenced
    // unchecked.
    for (const auto& node : network.nodes()) {
        auto n = std::make_unique<CNetworkNode>();
        n->setNetwork(copy.get());
        n->setName(node->name());
        n->setLatitude(node->latitude());
        n->setLongitude(node->longitude());
        n->setWorldX(node->worldX());
        n->setWorldY(node->worldY());
        n->setBuildingType(node->buildingType());
        n->setAggregation(node->aggregation());
        copy->appendNode(std::move(n));
    }
    return copy;
}

namespace {

// The gain at which linkMetricOfGain falls below the good-link limit, by bisection on a log scale
// (the metric falls as the gain grows).
double goodLinkGain(double noiseDbm, const SimulationParameters& params)
{
    double bad = 1e-30;
    double good = 1.0;
    for (int step = 0; step < 200; ++step) {
        // The geometric mean halves the range of exponents: the first middle is 1e-15, the next
        // 1e-22.5 or 1e-7.5.
        const double middle = std::sqrt(bad * good);
        (linkMetricOfGain(middle, noiseDbm, params) < goodLinkLimit ? good : bad) = middle;
    }
    return good;
}

// The factor by which the new frame scales the distances: the ratio of the two positions of the
// node farthest from the origin.
double frameScale(const arma::mat& before, const arma::mat& after)
{
    arma::uword farthest = 0;
    double most = 0.0;
    for (arma::uword i = 0; i < before.n_rows; ++i) {
        const double d = arma::norm(before.row(i));
        if (d > most) {
            most = d;
            farthest = i;
        }
    }
    // With every node at the origin there is no ratio to take, so the scale is 1. Otherwise a
    // farthest node moving from 2000 to 2002 gives 1.001.
    return most > 0.0 ? arma::norm(after.row(farthest)) / most : 1.0;
}

// What rounding may add to a gain's change between two frames, relative.
constexpr double kRoundingSlack = 1e-6;

} // namespace

// Members are initialised in the order the class declares them: m_GoodGain needs m_NoiseDbm, which
// needs m_Params, so that order must stay.
CRepairTrial::CRepairTrial(const CNetwork& network, const LayoutCut& base)
    : m_Base(base), m_Network(layoutCopy(network)), m_Inputs(base.inputs), m_Metrics(base.linkMetrics),
      m_GoodLinks(base.linkMetrics), m_Params(makeSimulationParameters(base.inputs.bandwidthHz)),
      m_Channel(base.channel), m_NoiseDbm(noiseLevelDbm(m_Params.bandwidthHz)), m_Fspl1m(freeSpaceLossAt1m()),
      m_GoodGain(goodLinkGain(m_NoiseDbm, m_Params))
{
}

RepairScore CRepairTrial::tryChange(const RepairChange& change, const std::vector<arma::uword>& weak)
{
    if (change.kind == RepairChange::Kind::NewNode)
        return tryNewNode(change, weak);
    const auto x = static_cast<arma::uword>(change.node);
    const double oldType = m_Inputs.nodeTypes(x);
    const double oldAttenuation = m_Inputs.nodeAttenuations(x);
    // The metrics are symmetric, so this one column is enough to restore both the row and the
    // column.
    const arma::vec oldMetrics = m_Metrics.col(x);
    m_Inputs.nodeTypes(x) = change.buildingType;
    m_Inputs.nodeAttenuations(x) = buildingAttenuation(m_Channel, change.buildingType);
    for (arma::uword j = 0; j < m_Metrics.n_rows; ++j) {
        if (j == x)
            continue;
        const double gain =
            channelGainOfPair(m_Inputs.nodePositions, m_Inputs.nodeAttenuations, m_Inputs.nodeTypes,
                              std::min(x, j), std::max(x, j), m_Fspl1m, m_Channel.pathLossExponent);
        m_Metrics(x, j) = m_Metrics(j, x) = linkMetricOfGain(gain, m_NoiseDbm, m_Params);
    }
    // m_GoodLinks still describes the base layout and gets the node's new links as a column, while
    // weakLinksOf reads m_Metrics, so the score must be taken before the restore below.
    const RepairScore score{m_GoodLinks.connectivityWithNode(x, m_Metrics.col(x)),
                            weakLinksOf(m_Metrics, weak)};
    m_Inputs.nodeTypes(x) = oldType;
    m_Inputs.nodeAttenuations(x) = oldAttenuation;
    m_Metrics.col(x) = oldMetrics;
    m_Metrics.row(x) = oldMetrics.t();
    return score;
}

RepairScore CRepairTrial::tryNewNode(const RepairChange& change, const std::vector<arma::uword>& weak)
{
    applyRepairChange(*m_Network, change);
    const SimulationInputs in = buildSimulationInputs(*m_Network, m_Channel);
    // The new node is the last one, so removing the last restores the copy for the next trial.
    m_Network->takeNode(m_Network->nodeCount() - 1);
    const arma::uword n = m_Base.linkMetrics.n_rows;
    const auto gainOf = [&](arma::uword i, arma::uword j) {
        return channelGainOfPair(in.nodePositions, in.nodeAttenuations, in.nodeTypes, i, j, m_Fspl1m,
                                 m_Channel.pathLossExponent);
    };

    arma::mat metrics(n + 1, n + 1);
    metrics.submat(0, 0, n - 1, n - 1) = m_Base.linkMetrics;
    const double scale = frameScale(m_Base.inputs.nodePositions, in.nodePositions.rows(0, n - 1));
    // Gains scale with a power of the distance of at most the larger exponent of the pair rule.
    const double largestExponent = std::max(kRoofPairExponent, m_Channel.pathLossExponent);
    // The absolute logarithm treats a growing and a shrinking frame alike. With scale 1.001 and
    // exponent 4 the spread is about 0.004, so gains within some 0.4 % of m_GoodGain are worked
    // out again.
    const double spread = std::abs(std::log(scale)) * largestExponent + kRoundingSlack;
    const double lowest = m_GoodGain * std::exp(-spread);
    const double highest = m_GoodGain * std::exp(spread);
    const arma::mat& channel = m_Base.channelMatrix;
    for (arma::uword j = 0; j < n; ++j)
        for (arma::uword i = 0; i < j; ++i) {
            const double gain = channel(i, j);
            // Pairs outside the band keep their base metric, which may be slightly off in the new
            // frame but lies on the same side of the limit.
            if (gain >= lowest && gain <= highest)
                metrics(i, j) = metrics(j, i) = linkMetricOfGain(gainOf(i, j), m_NoiseDbm, m_Params);
        }
    for (arma::uword j = 0; j < n; ++j)
        metrics(j, n) = metrics(n, j) = linkMetricOfGain(gainOf(j, n), m_NoiseDbm, m_Params);
    metrics(n, n) = linkMetricOfGain(0.0, m_NoiseDbm, m_Params);
    // m_GoodLinks does not contain the new node, so the cut is worked out from the whole matrix.
    return repairScoreOf(metrics, weak);
}
