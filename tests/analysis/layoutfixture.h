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
    network->m_strName = "Layout";
    for (const PlacedNode& p : nodes) {
        auto node = std::make_unique<CNetworkNode>();
        node->m_pNetwork = network.get();
        node->m_strName = network->MakeUniqueNodeName();
        node->m_dLatitude = kLat - p.south / kMetresPerDegree;
        node->m_dLongitude = kLng + p.east / (kMetresPerDegree * std::cos(kLat * 3.141592653589793 / 180));
        const WorldPosition world = worldPositionOf(node->m_dLatitude, node->m_dLongitude);
        node->m_dWorldX = world.x;
        node->m_dWorldY = world.y;
        node->m_nBuildingType = p.buildingType;
        node->m_bAggregation = p.aggregation;
        network->m_Nodes.push_back(std::move(node));
    }
    return network;
}
