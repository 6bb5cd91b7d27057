#include <gtest/gtest.h>

#include "model/network.h"
#include "model/nodecoordinates.h"

TEST(NodeCoordinates, MetresEastAndSouthOfTheFirstNode)
{
    CNetwork network;
    EXPECT_EQ(nodeCoordinatesText(network), "");
    for (double worldX : {100.0, 100.001}) {
        auto node = std::make_unique<CNetworkNode>();
        node->m_dWorldX = worldX;
        node->m_dWorldY = 90.0;
        network.m_Nodes.push_back(std::move(node));
    }
    EXPECT_EQ(nodeCoordinatesText(network), "0.00,0.00\n156.54,0.00\n");

    // At latitude 60 the scale halves; south is positive.
    for (auto& node : network.m_Nodes)
        node->m_dLatitude = 60.0;
    network.m_Nodes[1]->m_dWorldY = 90.002;
    EXPECT_EQ(nodeCoordinatesText(network), "0.00,0.00\n78.27,156.54\n");
}
