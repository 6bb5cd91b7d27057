/*
 * Checks the box around a network's nodes, with longitude as X, latitude as Y and the smallest
 * values as its origin.
 */
#include <gtest/gtest.h>

#include "model/network.h"
#include "model/networkbounds.h"

TEST(NetworkBounds, BoundsSpanTheNodesAndSkipEmptyEntries)
{
    EXPECT_EQ(computeLinkBounds(nullptr).Width, 0.0f);
    CNetwork network;
    // All coordinates are multiples of 0.25, which float holds exactly, so plain equality works:
    // 9.75 - 9.25 gives 0.5.
    for (auto [lat, lng] : {std::pair{48.5, 9.25}, {48.25, 9.75}}) {
        auto node = std::make_unique<CNetworkNode>();
        node->setLatitude(lat);
        node->setLongitude(lng);
        network.appendNode(std::move(node));
    }
    network.appendNode(nullptr);
    const linkBounds b = computeLinkBounds(&network);
    EXPECT_EQ(b.X, 9.25f);
    EXPECT_EQ(b.Y, 48.25f);
    EXPECT_EQ(b.Width, 0.5f);
    EXPECT_EQ(b.Height, 0.25f);
}
