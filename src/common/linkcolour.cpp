#include "common/linkcolour.h"

#include <algorithm>
#include <cmath>

int LinkColourIndex(double quality)
{
    if (quality == 1.0)
        return 0;
    if (std::isnan(quality) || quality >= 5.0)
        return kLinkColourCount - 1;
    const double scaled = (quality - 1.0) * 1.25 + 1.0 + 0.005;
    // Clamp before converting: a value below 1.0 (or far below) must not overflow the integer.
    return static_cast<int>(std::clamp(scaled, 0.0, static_cast<double>(kLinkColourCount - 1)));
}

std::string LinkScaleColour(double quality)
{
    return kLinkScaleColours[LinkColourIndex(quality)];
}
