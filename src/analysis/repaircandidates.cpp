#include "analysis/repaircandidates.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numeric>

#include "engine/channelmodel.h"
#include "engine/linkmetrics.h"
#include "engine/minimalcut.h"
#include "engine/parallel.h"
#include "model/buildingtype.h"
#include "model/network.h"
#include "model/worldposition.h"

namespace {

// The link budget of a changed mounting is estimated from the current signal-to-noise ratios; a
// candidate counts when it comes this close to a good link, and the search then works it out exactly.
constexpr double kBudgetSlackDb = 0.5;
// Fewer nodes than this are not worth a thread of their own.
constexpr arma::uword kNodesPerThread = 16;

// The loss of a pair that depends on the two mountings and the distance, beyond the attenuations.
double mountingLossDb(const ChannelParameters& channel, int typeA, int typeB, double metres)
{
    const ChannelPairRule rule = channelPairRule(typeA, typeB, channel.pathLossExponent);
    return rule.exponent * 10 * std::log10(metres) + rule.extraLossDb;
}

double distance(const arma::mat& positions, arma::uword a, arma::uword b)
{
    return arma::norm(positions.row(a) - positions.row(b));
}

// Whether mounting node x as `type` would give it a good link that a repair needs.
bool helpsAcrossCut(const LayoutCut& layout, const arma::mat& snrDb, const std::vector<char>& weakPart,
                    const std::vector<char>& isWeak, arma::uword x, int type)
{
    const SimulationInputs& in = layout.inputs;
    const int oldType = static_cast<int>(in.nodeTypes(x));
    for (arma::uword j = 0; j < in.nodeTypes.n_elem; ++j) {
        if (j == x || layout.linkMetrics(j, x) < goodLinkLimit)
            continue;
        if (weakPart[x] == weakPart[j] && !isWeak[x] && !isWeak[j])
            continue;
        const double d = distance(in.nodePositions, x, j);
        const int other = static_cast<int>(in.nodeTypes(j));
        const ChannelParameters& channel = layout.channel;
        const double gain = buildingAttenuation(channel, oldType) - buildingAttenuation(channel, type)
                            + mountingLossDb(channel, oldType, other, d)
                            - mountingLossDb(channel, type, other, d);
        if (linkMetricFromSnr(snrDb(x, j) + gain + kBudgetSlackDb) < goodLinkLimit)
            return true;
    }
    return false;
}

// The node's position as the map reports it, from metres east and south of node 0.
RepairChange relayAt(const CNetwork& network, const arma::rowvec& metres, int type, double clearance)
{
    const GeoPosition geo = geoPositionOf(worldMetresOf(network).worldAt({metres(0), metres(1)}));
    RepairChange change;
    change.kind = RepairChange::Kind::NewNode;
    change.node = network.nodeCount();
    change.buildingType = type;
    change.latitude = geo.latitude;
    change.longitude = geo.longitude;
    change.clearanceMetres = clearance;
    return change;
}

// Nodes of `from` ordered by their distance to the nearest node of `to`, nearest first.
std::vector<arma::uword> byDistanceTo(const arma::mat& positions, const std::vector<arma::uword>& from,
                                      const std::vector<arma::uword>& to)
{
    std::vector<double> nearest(positions.n_rows, INFINITY);
    for (arma::uword s : from)
        for (arma::uword t : to)
            nearest[s] = std::min(nearest[s], distance(positions, s, t));
    std::vector<arma::uword> ordered = from;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&](arma::uword a, arma::uword b) { return nearest[a] < nearest[b]; });
    return ordered;
}

// A relay's links are planned with this share of the distance at which they stop being good, so
// that each is good with some margin.
constexpr double kReachShare = 0.9;
// Besides straight across the gap, relays may go this far to either side of it (radians), so
// that several relays across one gap stand apart.
constexpr double kSideAngle = 0.7;

// The distance up to which a relay mounted as `type` has a good link with node s, worked out from
// s's link to node j as the link budget of a changed mounting is.
double reachOf(const LayoutCut& layout, const arma::mat& snrDb, arma::uword s, arma::uword j, int type)
{
    const SimulationInputs& in = layout.inputs;
    const ChannelParameters& channel = layout.channel;
    const double d = distance(in.nodePositions, s, j);
    const int typeS = static_cast<int>(in.nodeTypes(s));
    const int typeJ = static_cast<int>(in.nodeTypes(j));
    const double base = snrDb(s, j) + buildingAttenuation(channel, typeJ) - buildingAttenuation(channel, type)
                        + mountingLossDb(channel, typeS, typeJ, d);
    const auto good = [&](double metres) {
        return linkMetricFromSnr(base - mountingLossDb(channel, typeS, type, metres)) < goodLinkLimit;
    };
    double near = 1.0;
    double far = 1e5;
    if (!good(near))
        return 0.0;
    while (far / near > 1.001) {
        const double middle = std::sqrt(near * far);
        (good(middle) ? near : far) = middle;
    }
    return near;
}

arma::rowvec turned(const arma::rowvec& v, double angle)
{
    return {v(0) * std::cos(angle) - v(1) * std::sin(angle), v(0) * std::sin(angle) + v(1) * std::cos(angle)};
}

// A relay between weak node s and node t: where one relay has good links to both, in the middle of
// the stretch where it has; otherwise as far from s towards t as its link to s stays good. Turned
// around s by `angle`.
void relaysBetween(const CNetwork& network, const LayoutCut& layout, const arma::mat& snrDb, arma::uword s,
                   arma::uword t, double angle, const RepairKinds& kinds, const RelayPlacement& placement,
                   std::vector<RepairChange>& relays)
{
    const arma::mat& positions = layout.inputs.nodePositions;
    const double gap = distance(positions, s, t);
    if (!(gap > 0.0))
        return;
    const arma::rowvec way = turned((positions.row(t) - positions.row(s)) / gap, angle);
    for (int type : kinds.relayMountings) {
        const double fromS = kReachShare * reachOf(layout, snrDb, s, t, type);
        const double fromT = kReachShare * reachOf(layout, snrDb, t, s, type);
        const double along =
            fromS + fromT >= gap ? (std::max(0.0, gap - fromT) + std::min(gap, fromS)) / 2 : fromS;
        if (!(along > 0.0))
            continue;
        const arma::rowvec at = positions.row(s) + along * way;
        const arma::vec gaps = arma::sqrt(arma::sum(arma::square(positions.each_row() - at), 1));
        if (gaps.min() >= placement.minSpacingMetres)
            relays.push_back(relayAt(network, at, type, gaps.min()));
    }
}

std::vector<RepairChange> relayCandidates(const CNetwork& network, const LayoutCut& layout,
                                          const arma::mat& snrDb, const std::vector<char>& weakPart,
                                          const std::vector<char>& isWeak, const RepairKinds& kinds,
                                          const RelayPlacement& placement)
{
    const arma::mat& positions = layout.inputs.nodePositions;
    std::vector<arma::uword> weakSide;
    std::vector<arma::uword> strongSide;
    for (arma::uword i = 0; i < positions.n_rows; ++i)
        (weakPart[i] || isWeak[i] ? weakSide : strongSide).push_back(i);
    if (strongSide.empty())
        strongSide = weakSide;
    std::vector<arma::uword> sources = byDistanceTo(positions, weakSide, strongSide);
    sources.resize(std::min<std::size_t>(sources.size(), placement.sources));

    std::vector<RepairChange> relays;
    // Straight across the gaps; only where other nodes stand there already, to either side.
    for (double angle : {0.0, kSideAngle}) {
        for (arma::uword s : sources) {
            std::vector<arma::uword> targets = byDistanceTo(positions, strongSide, {s});
            std::erase(targets, s);
            targets.resize(std::min<std::size_t>(targets.size(), placement.targets));
            for (arma::uword t : targets)
                for (double side : {angle, -angle}) {
                    relaysBetween(network, layout, snrDb, s, t, side, kinds, placement, relays);
                    if (angle == 0.0)
                        break;
                }
        }
        if (!relays.empty())
            break;
    }
    return relays;
}

} // namespace

bool NodeChoice::contains(int node) const
{
    return all || std::binary_search(nodes.begin(), nodes.end(), node);
}

std::vector<int> RepairKinds::mountingsFor(int node, int current) const
{
    std::vector<int> types;
    for (int type = 0; type < kBuildingTypeCount; ++type)
        if (type != current
            && (mountings.contains(node) || (type == BuildingExternalAntenna && antennas.contains(node))))
            types.push_back(type);
    return types;
}

std::vector<RepairChange> repairCandidates(const CNetwork& network, const LayoutCut& layout,
                                           const std::vector<arma::uword>& weak, const RepairKinds& kinds,
                                           const RelayPlacement& placement, unsigned threads)
{
    const arma::uword n = layout.linkMetrics.n_rows;
    const std::vector<char> weakPart = weakPartOf(layout.linkMetrics, layout.cut);
    std::vector<char> isWeak(n);
    for (arma::uword w : weak)
        isWeak[w] = 1;
    const arma::mat snrDb =
        snrMatrixDb(layout.channelMatrix, makeSimulationParameters(layout.inputs.bandwidthHz));

    // Each node's mountings on its own, shared out over the threads, listed in node order.
    std::vector<std::vector<RepairChange>> perNode(n);
    std::atomic<arma::uword> next = 0;
    runOnThreads(threadsFor(threads, n, kNodesPerThread), [&](unsigned) {
        for (arma::uword x = next++; x < n; x = next++)
            for (int type :
                 kinds.mountingsFor(static_cast<int>(x), static_cast<int>(layout.inputs.nodeTypes(x))))
                if (helpsAcrossCut(layout, snrDb, weakPart, isWeak, x, type))
                    perNode[x].push_back({RepairChange::Kind::BuildingType, static_cast<int>(x), type});
    });
    std::vector<RepairChange> changes;
    for (const auto& mountings : perNode)
        changes.insert(changes.end(), mountings.begin(), mountings.end());
    const std::vector<RepairChange> relays =
        relayCandidates(network, layout, snrDb, weakPart, isWeak, kinds, placement);
    changes.insert(changes.end(), relays.begin(), relays.end());
    return changes;
}

std::unique_ptr<CNetworkNode> relayNode(const CNetwork& network, const RepairChange& change)
{
    auto node = std::make_unique<CNetworkNode>();
    node->setName(network.MakeUniqueNodeName());
    node->setLatitude(change.latitude);
    node->setLongitude(change.longitude);
    const WorldPosition world = worldPositionOf(change.latitude, change.longitude);
    node->setWorldX(world.x);
    node->setWorldY(world.y);
    node->setBuildingType(change.buildingType);
    return node;
}

void applyRepairChange(CNetwork& network, const RepairChange& change)
{
    if (change.kind == RepairChange::Kind::BuildingType) {
        network.node(change.node)->setBuildingType(change.buildingType);
        return;
    }
    std::unique_ptr<CNetworkNode> node = relayNode(network, change);
    node->setNetwork(&network);
    network.appendNode(std::move(node));
}
