/*
 * Checks that a copied link array shares nothing with its source, and that a fresh request owns an
 * empty array not yet consumed.
 */
#include <gtest/gtest.h>

#include "common/drawlinks.h"

TEST(DrawLinks, CopyIsDeepAndOutlivesSource)
{
    CVXDrawLinkArray copy;
    {
        CVXDrawLinkArray source;
        source.Add({1.0, 2.0, 3.0, 4.0, "#C0C0C0", 1.0, 2.5});
        copy = source;
        // Changed after the copy, then destroyed with the scope: shared storage would show up
        // below.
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
