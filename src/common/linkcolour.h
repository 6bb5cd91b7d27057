#pragma once
#include <string>

// The link colour scale, from green (best quality) to yellow (poor).
inline constexpr int kLinkColourCount = 8;
inline constexpr const char* kLinkScaleColours[kLinkColourCount] = {
    "#00ff00", "#40ff00", "#80ff00", "#a0ff00", "#c0ff00", "#e0ff00", "#f0ff00", "#ffff00"};
// A link that exists but carries no traffic (or, in DI routes mode, is heard but not used).
inline constexpr const char* kLinkIdleColour = "#C0C0C0";

// Index into the scale for a link quality value q (1.0 is the best value, lower is better):
// 0 for exactly 1.0, 7 from 5.0 on (and for values that are not numbers), otherwise the integer
// part of (q - 1) * 1.25 + 1.005, kept within 0 to 7.
int LinkColourIndex(double quality);
// The scale colour for a quality value.
std::string LinkScaleColour(double quality);
