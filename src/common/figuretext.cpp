/*
 * Formats figures as text, with a dash for infinities and NaN.
 */
#include "common/figuretext.h"

#include <cmath>
#include <cstdio>

std::string figureText(double value, int decimals)
{
    if (!std::isfinite(value))
        return "-";
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}
