#include <gtest/gtest.h>

#include "model/network.h"
#include "model/nodecoordinates.h"
#include "model/worldposition.h"

#include <cmath>

TEST(NodeCoordinates, MetresEastAndSouthOfTheFirstNode)
{
    CNetwork network;
    EXPECT_EQ(nodeCoordinatesText(network), "");
    for (double worldX : {100.0, 100.001}) {
        auto node = std::make_unique<CNetworkNode>();
        node->setWorldX(worldX);
        node->setWorldY(90.0);
        network.appendNode(std::move(node));
    }
    EXPECT_EQ(nodeCoordinatesText(network), "0.00,0.00\n156.54,0.00\n");

    // At latitude 60 the scale halves; south is positive.
    for (auto& node : network.nodes())
        node->setLatitude(60.0);
    network.node(1)->setWorldY(90.002);
    EXPECT_EQ(nodeCoordinatesText(network), "0.00,0.00\n78.27,156.54\n");
}

// Nodes on both sides of the antimeridian are as close as they lie, whichever is the origin; the
// export, the simulation and the relay positions of suggestions all measure with this one scale.
TEST(NodeCoordinates, TheAntimeridianIsCrossedTheShorterWayRound)
{
    struct Case {
        double originLongitude, longitude, east;
    };
    const Case cases[] = {{179.9995, -179.9997, 89.06},
                          {-179.9997, 179.9995, -89.06},
                          {8.0, 8.0008, 89.06},
                          {-1.0, 1.0, 222639.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longitude);
        const WorldPosition origin = worldPositionOf(0.0, c.originLongitude);
        const CWorldMetres metres(origin, 0.0);
        const GroundOffset offset = metres.offsetOf(worldPositionOf(0.0, c.longitude));
        EXPECT_NEAR(offset.east, c.east, 0.01 * std::abs(c.east) / 89.06);
        EXPECT_NEAR(offset.south, 0.0, 1e-6);
        const GeoPosition back = geoPositionOf(metres.worldAt(offset));
        EXPECT_NEAR(back.longitude, c.longitude, 1e-9);
    }

    CNetwork network;
    for (double longitude : {179.9995, -179.9997}) {
        auto node = std::make_unique<CNetworkNode>();
        const WorldPosition world = worldPositionOf(0.0, longitude);
        node->setWorldX(world.x);
        node->setWorldY(world.y);
        network.appendNode(std::move(node));
    }
    EXPECT_EQ(nodeCoordinatesText(network), "0.00,0.00\n89.06,0.00\n");
}
