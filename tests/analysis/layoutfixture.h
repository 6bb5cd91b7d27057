#pragma once
#include <cmath>
#include <memory>
#include <string>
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

// Eight rooms `metres` apart in a row, the first an aggregation node, with serial numbers from
// 100 on; and the DI-file in which each reports only the room before it, with the metric 2000
// (a poor link). Every reported link has the same length.
struct ReportingRow {
    std::unique_ptr<CNetwork> network;
    std::string di;
};

inline ReportingRow reportingRow(double metres)
{
    std::vector<PlacedNode> nodes;
    for (int i = 0; i < 8; ++i)
        nodes.push_back({i * metres, 0.0});
    nodes.front().aggregation = true;
    ReportingRow row{layoutOf(nodes), "100;0;\n"};
    for (int i = 0; i < row.network->nodeCount(); ++i) {
        row.network->node(i)->setSerialNumber(100 + i);
        if (i > 0)
            row.di += std::to_string(100 + i) + ";" + std::to_string(99 + i) + ";" + std::to_string(99 + i)
                      + "/2000;\n";
    }
    return row;
}
