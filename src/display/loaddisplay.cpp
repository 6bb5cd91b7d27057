#include "display/loaddisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "analysis/nodeload.h"
#include "model/codepage.h"
#include "strings/stringids.h"

namespace {

std::string number(const char* format, double value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

std::string loadColour(double transmitShare, double dutyCycleLimit)
{
    const double level = dutyCycleLimit > 0 ? std::clamp(transmitShare / dutyCycleLimit, 0.0, 1.0) : 1.0;
    // Green to yellow over the first half, yellow to red over the second.
    const int red = static_cast<int>(std::lround(255 * std::min(1.0, 2 * level)));
    const int green = static_cast<int>(std::lround(192 * std::min(1.0, 2 * (1 - level))));
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X00", red, green);
    return text;
}

std::string percentText(double share)
{
    return number("%.3g %%", 100 * share);
}

COutputEntryList loadLines(const std::vector<NodeLoad>& loads, int resultNumber, double dutyCycleLimit,
                           std::size_t shown, const TextLookup& lookup)
{
    COutputEntryList lines;
    lines.push_back(COutputEntry::message(IDS_LOAD_TITLE, {resultNumber}, lookup));
    const std::vector<std::size_t> order = mostLoaded(loads);
    for (std::size_t k = 0; k < std::min(shown, order.size()); ++k) {
        const NodeLoad& load = loads[order[k]];
        lines.push_back(COutputEntry::text("\n"));
        lines.push_back(COutputEntry::message(
            IDS_LOAD_NODE,
            {cp1252ToUtf8(load.name), load.forwardedFor, number("%.0f", load.packetsPerHour),
             percentText(load.transmitShare), number("%.1f", load.batteryYears)},
            lookup));
    }
    std::string over;
    for (const NodeLoad& load : loads)
        if (load.overDutyCycle)
            over += (over.empty() ? "" : ", ") + cp1252ToUtf8(load.name);
    lines.push_back(COutputEntry::text("\n"));
    const std::string limit = percentText(dutyCycleLimit);
    if (over.empty())
        lines.push_back(COutputEntry::message(IDS_LOAD_NONE_OVER, {limit}, lookup));
    else
        lines.push_back(COutputEntry::message(IDS_LOAD_OVER, {limit, over}, lookup));
    return lines;
}
