#include "engine/towngenerator.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

#include "model/buildingtype.h"
#include "model/network.h"
#include "model/worldposition.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kMetresPerDegree = 111320.0;
constexpr double kHouseDensity = 55.0; // metres of town side per square root of a node

// A uniform value in [0, 1) from the generator alone, so towns are the same with every library.
double uniform(std::mt19937& gen)
{
    return static_cast<double>(gen()) / 4294967296.0;
}

int buildingType(double u)
{
    if (u < 0.55)
        return BuildingOvergroundRoom;
    if (u < 0.80)
        return BuildingLookOutBasement;
    if (u < 0.92)
        return BuildingExternalAntenna;
    if (u < 0.98)
        return BuildingRoofAntenna;
    return BuildingUndergroundCellar;
}

void setPosition(CNetworkNode& node, double latitude, double longitude)
{
    node.setLatitude(latitude);
    node.setLongitude(longitude);
    const WorldPosition world = worldPositionOf(latitude, longitude);
    node.setWorldX(world.x);
    node.setWorldY(world.y);
}

} // namespace

std::unique_ptr<CNetwork> generateTownNetwork(const TownLayout& layout)
{
    std::mt19937 gen(layout.seed);
    auto network = std::make_unique<CNetwork>();
    network->setName("Town");
    const double side = kHouseDensity * std::sqrt(static_cast<double>(layout.nodeCount));
    const int streets = std::max(1, static_cast<int>(side / layout.blockMetres));
    const double metresPerLngDegree = kMetresPerDegree * std::cos(layout.centreLatitude * kPi / 180);

    for (int i = 0; i < layout.nodeCount; ++i) {
        // A house on one side of a street, set back a few metres.
        const bool northSouth = uniform(gen) < 0.5;
        const double street = std::floor(uniform(gen) * (streets + 1)) * layout.blockMetres;
        const double along = uniform(gen) * side;
        const double setBack = (uniform(gen) < 0.5 ? -1 : 1) * (6 + 10 * uniform(gen));
        const double east = (northSouth ? street + setBack : along) - side / 2;
        const double south = (northSouth ? along : street + setBack) - side / 2;

        auto node = std::make_unique<CNetworkNode>();
        node->setNetwork(network.get());
        node->setName("Node_#" + std::to_string(i));
        node->setSerialNumber(i + 1);
        node->setBuildingType(buildingType(uniform(gen)));
        setPosition(*node, layout.centreLatitude - south / kMetresPerDegree,
                    layout.centreLongitude + east / metresPerLngDegree);
        network->appendNode(std::move(node));
    }
    // Spread the aggregation nodes: evenly over the node list, whose order is random in space.
    const int flagged = std::min(layout.flaggedCount, layout.nodeCount);
    for (int k = 0; k < flagged; ++k)
        network->node(k * layout.nodeCount / flagged)->setAggregation(true);
    return network;
}
