/*
 * Turns a network into the plain arrays and limits a run computes with. The network is checked for
 * obstacles first, and the copying relies on that check. Both builders share one path: the short
 * one merely supplies the nominal channel parameters of the network's band.
 */
#include "engine/simulationinputs.h"

#include <stdexcept>

#include "model/buildingtype.h"
#include "model/network.h"
#include "model/networkvalues.h"
#include "model/worldposition.h"

double bandwidthForBand(int frequencyBand)
{
    // Every other band index gets 50 kHz, unknown ones included.
    return frequencyBand == kBand869MHz ? 250000.0 : 50000.0;
}

double nodeAttenuation(int buildingType, int frequencyBand)
{
    // A number no type has (which no run is given) has no building around it.
    const std::optional<BuildingTypeInfo> info = buildingTypeInfo(buildingType);
    return info ? nominalAttenuationDb(*info, frequencyBand) : 0.0;
}

SimulationObstacle simulationObstacle(const CNetwork& network)
{
    // The order decides which obstacle is named when several apply, and values are examined only
    // once every slot is known to hold a node.
    if (network.nodeCount() == 0)
        return SimulationObstacle::NoNodes;
    if (network.presentNodeCount() != network.nodeCount())
        return SimulationObstacle::EmptyNodeSlots;
    if (!implausibleValues(network).empty())
        return SimulationObstacle::ImplausibleValues;
    return SimulationObstacle::None;
}

arma::urowvec aggregationNodeIndices(const CNetwork& network)
{
    std::vector<arma::uword> indices;
    // Skips empty slots, so it also works on a network that cannot be simulated. The indices count
    // slots: flags on nodes 0 and 3 give 0, 3, and no flags give an empty row.
    for (int i = 0; i < network.nodeCount(); ++i)
        if (network.node(i) && network.node(i)->aggregation())
            indices.push_back(static_cast<arma::uword>(i));
    return arma::urowvec(indices);
}

SimulationInputs buildSimulationInputs(const CNetwork& network)
{
    return buildSimulationInputs(network, nominalChannelParameters(network.frequencyBand()));
}

SimulationInputs buildSimulationInputs(const CNetwork& network, const ChannelParameters& channel)
{
    // Each obstacle throws before anything is allocated; past the switch there is at least one
    // node and no empty slot.
    switch (simulationObstacle(network)) {
    case SimulationObstacle::NoNodes:
        throw std::runtime_error("Network has no nodes");
    case SimulationObstacle::EmptyNodeSlots:
        throw std::runtime_error("The network has empty node slots");
    case SimulationObstacle::ImplausibleValues:
        throw std::runtime_error(
            "The network holds values no simulation can use: "
            + describeImplausibleValues(network, implausibleValues(network),
                                        [](std::string_view name) { return std::string(name); }));
    case SimulationObstacle::None:
        break;
    }
    const int n = network.nodeCount();

    SimulationInputs in;
    const auto count = static_cast<arma::uword>(n);
    in.nodePositions.zeros(count, 2);
    in.nodeAttenuations.zeros(count);
    in.nodeTypes.zeros(count);
    in.latitudes.zeros(count);
    in.longitudes.zeros(count);

    const CWorldMetres metres = worldMetresOf(network);
    // Row i is node i in every array, which is what lets aggregationIndices address them.
    for (int i = 0; i < n; ++i) {
        // Dereferenced without a test because empty slots were refused above.
        const CNetworkNode& node = *network.node(i);
        const auto row = static_cast<arma::uword>(i);
        const GroundOffset offset = metres.offsetOf({node.worldX(), node.worldY()});
        in.nodePositions(row, 0) = offset.east;
        in.nodePositions(row, 1) = offset.south;
        in.nodeTypes(row) = node.buildingType();
        // Taken from the channel passed in, not from nodeAttenuation, so that changed parameters
        // reach the run; the path loss exponent below follows the same rule.
        in.nodeAttenuations(row) = buildingAttenuation(channel, node.buildingType());
        in.latitudes(row) = node.latitude();
        in.longitudes(row) = node.longitude();
    }
    in.aggregationIndices = aggregationNodeIndices(network);
    // Bandwidth depends on the network's band alone, whatever channel was passed.
    in.bandwidthHz = bandwidthForBand(network.frequencyBand());
    in.minAggNodes = network.minAggNodes();
    in.maxAggNodes = network.maxAggNodes();
    in.dataRate = static_cast<unsigned>(network.dataRate());
    in.pathLossExponent = channel.pathLossExponent;
    return in;
}
