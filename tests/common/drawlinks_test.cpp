#include <gtest/gtest.h>

#include "common/drawlinks.h"
#include "model/network.h"

TEST(DrawLinks, CopyIsDeepAndOutlivesSource)
{
    CVXDrawLinkArray copy;
    {
        CVXDrawLinkArray source;
        source.Add({1.0, 2.0, 3.0, 4.0, "#C0C0C0", 1.0, 2.5});
        copy = source;
        source[0].strokeColor = "#00ff00";
    }
    ASSERT_EQ(copy.GetSize(), 1);
    EXPECT_EQ(copy[0].strokeColor, "#C0C0C0");
    EXPECT_DOUBLE_EQ(copy[0].lng2, 4.0);
    EXPECT_DOUBLE_EQ(copy[0].strokeWeight, 2.5);
    copy.RemoveAll();
    EXPECT_TRUE(copy.IsEmpty());
}

TEST(DrawLinks, RequestStartsEmptyAndUnconsumed)
{
    DrawLinksRequest request;
    ASSERT_TRUE(request.links);
    EXPECT_TRUE(request.links->IsEmpty());
    EXPECT_EQ(request.aggregationCount(), 0);
    EXPECT_EQ(request.hazardCount(), 0);
    EXPECT_FALSE(request.consumed);
}

TEST(DrawLinks, BoundsSpanTheNodesAndSkipEmptyEntries)
{
    EXPECT_EQ(computeLinkBounds(nullptr).Width, 0.0f);
    CNetwork network;
    for (auto [lat, lng] : {std::pair{48.5, 9.25}, {48.25, 9.75}}) {
        auto node = std::make_unique<CNetworkNode>();
        node->m_dLatitude = lat;
        node->m_dLongitude = lng;
        network.m_Nodes.push_back(std::move(node));
    }
    network.m_Nodes.push_back(nullptr);
    const linkBounds b = computeLinkBounds(&network);
    EXPECT_EQ(b.X, 9.25f);
    EXPECT_EQ(b.Y, 48.25f);
    EXPECT_EQ(b.Width, 0.5f);
    EXPECT_EQ(b.Height, 0.25f);
}
