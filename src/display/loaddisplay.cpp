/*
 * Turns computed node loads into what a planner sees: a class with its colour and legend line, and
 * the output pane's list of loaded nodes. Floating-point figures become text in number() before
 * they fill a message's arguments, so the legend and the list share one formatting. The message
 * texts come from the lookup, and node names are converted from code page 1252 to UTF-8.
 */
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

LoadClass loadClass(const NodeLoad& load, double targetYears)
{
    // Tested first, so a node over the limit gets this class even if its battery outlasts the
    // target.
    if (load.overDutyCycle)
        return LoadClass::OverDutyCycle;
    if (load.batteryYears >= targetYears)
        return LoadClass::Lasting;
    // With a target of 10 years, 5 gives Short and 4.9 gives VeryShort; 10 itself has already
    // returned Lasting.
    return load.batteryYears >= targetYears / 2 ? LoadClass::Short : LoadClass::VeryShort;
}

const char* loadClassColour(LoadClass loadClass)
{
    switch (loadClass) {
    case LoadClass::Lasting:
        return "#00C000";
    case LoadClass::Short:
        return "#F0D000";
    case LoadClass::VeryShort:
        return "#FF8000";
    case LoadClass::OverDutyCycle:
        break;
    }
    return "#FF0000";
}

std::string loadClassText(LoadClass loadClass, double targetYears, double dutyCycleLimit,
                          const TextLookup& lookup)
{
    // %g drops trailing zeros: a target of 15 gives "15" and its half "7.5".
    const std::string target = number("%g", targetYears);
    const std::string half = number("%g", targetYears / 2);
    switch (loadClass) {
    case LoadClass::Lasting:
        return COutputEntry::message(IDS_LEGEND_LOAD_LASTING, {target}, lookup).render(lookup);
    case LoadClass::Short:
        return COutputEntry::message(IDS_LEGEND_LOAD_SHORT, {half, target}, lookup).render(lookup);
    case LoadClass::VeryShort:
        return COutputEntry::message(IDS_LEGEND_LOAD_VERYSHORT, {half}, lookup).render(lookup);
    case LoadClass::OverDutyCycle:
        break;
    }
    return COutputEntry::message(IDS_LEGEND_LOAD_OVER, {percentText(dutyCycleLimit)}, lookup).render(lookup);
}

std::string percentText(double share)
{
    // Three significant digits are kept: a share of 0.12345 becomes "12.3 %".
    return number("%.3g %%", 100 * share);
}

std::string batteryYearsText(double years)
{
    return number("%.1f", years);
}

COutputEntryList loadLines(const std::vector<NodeLoad>& loads, int resultNumber, double dutyCycleLimit,
                           std::size_t shown, const TextLookup& lookup)
{
    COutputEntryList lines;
    lines.push_back(COutputEntry::message(IDS_LOAD_TITLE, {resultNumber}, lookup));
    const std::vector<std::size_t> order = mostLoaded(loads);
    // order holds indices into loads; the smaller bound covers a request for more nodes than there
    // are.
    for (std::size_t k = 0; k < std::min(shown, order.size()); ++k) {
        const NodeLoad& load = loads[order[k]];
        lines.push_back(COutputEntry::text("\n"));
        lines.push_back(COutputEntry::message(
            IDS_LOAD_NODE,
            {cp1252ToUtf8(load.name), load.forwardedFor, number("%.0f", load.packetsPerHour),
             percentText(load.transmitShare), batteryYearsText(load.batteryYears)},
            lookup));
    }
    // Gathered from all loads, so a node over the limit is named even when it is not among those
    // listed above.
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
