#pragma once
#include <cmath>
#include <memory>
#include <vector>

#include "model/buildingtype.h"
#include "model/network.h"
#include "model/worldposition.h"

// A node of a test layout, placed in metres east and south of a point in a town.
struct PlacedNode {
    double east = 0.0;
    double south = 0.0;
    int buildingType = BuildingOvergroundRoom;
    bool aggregation = false;
};

inline std::unique_ptr<CNetwork> layoutOf(const std::vector<PlacedNode>& nodes)
{
    constexpr double kLat = 48.137, kLng = 11.575, kMetresPerDegree = 111320.0;
    auto network = std::make_unique<CNetwork>();
    network->setName("Layout");
    for (const PlacedNode& p : nodes) {
        auto node = std::make_unique<CNetworkNode>();
        node->setNetwork(network.get());
        node->setName(network->MakeUniqueNodeName());
        node->setLatitude(kLat - p.south / kMetresPerDegree);
        node->setLongitude(kLng + p.east / (kMetresPerDegree * std::cos(kLat * 3.141592653589793 / 180)));
        const WorldPosition world = worldPositionOf(node->latitude(), node->longitude());
        node->setWorldX(world.x);
        node->setWorldY(world.y);
        node->setBuildingType(p.buildingType);
        node->setAggregation(p.aggregation);
        network->appendNode(std::move(node));
    }
    return network;
}
