#pragma once
#include <string>

// A measured or fitted figure as text with `decimals` decimals, or "-" for one that is not finite
// (a pair without a link, an empty set).
std::string figureText(double value, int decimals);
