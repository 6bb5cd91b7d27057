/*
 * Checks the colour steps for link quality, from green at 1.0 and below to yellow from 5.0.
 */
#include <gtest/gtest.h>

#include <limits>

#include "common/linkcolour.h"

TEST(LinkColour, ScaleColourForQuality)
{
    const double inf = std::numeric_limits<double>::infinity();
    // 1.795 and 1.797 enclose one step. Infinity and NaN must both end in yellow.
    const struct {
        double q;
        const char* colour;
    } cases[] = {
        {1.0, "#00ff00"},    {1.0000001, "#40ff00"},
        {1.795, "#40ff00"},  {1.797, "#80ff00"},
        {3.0, "#a0ff00"},    {3.4, "#c0ff00"},
        {4.2, "#e0ff00"},    {4.999, "#f0ff00"},
        {5.0, "#ffff00"},    {7.0, "#ffff00"},
        {inf, "#ffff00"},    {0.5, "#00ff00"},
        {-1e300, "#00ff00"}, {std::numeric_limits<double>::quiet_NaN(), "#ffff00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinkScaleColour(c.q), c.colour) << c.q;
}
