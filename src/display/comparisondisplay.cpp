/*
 * Turns the comparison of planned and measured routes into map links, summary lines and a list of
 * differing devices, and words the result of a calibration. BuildComparisonDisplay merges both
 * sets of routes into one link per pair of nodes, coloured by the sides that use it, and takes the
 * figures of the summary from compareRoutes and the link comparison. Wording comes from the
 * TextLookup the caller passes in. Figures with decimals go through figureText, so one that is not
 * finite appears as a dash.
 */
#include "display/comparisondisplay.h"

#include <map>

#include "common/figuretext.h"
#include "model/codepage.h"
#include "model/network.h"
#include "model/networkbounds.h"
#include "strings/buildingtypelabel.h"
#include "strings/stringids.h"

namespace {

constexpr double kRouteWidth = 6.0;

// A share of 0.375 becomes "37.5 %"; the dash for a share that is not finite gets no percent sign.
std::string percent(double share)
{
    const std::string text = figureText(100 * share, 1);
    return text == "-" ? text : text + " %";
}

// `node` has to be the index of a filled slot, as its record is read directly.
std::string nameOf(const CNetwork& network, int node)
{
    return cp1252ToUtf8(network.node(node)->name());
}

std::string parentText(const CNetwork& network, int parent, const TextLookup& lookup)
{
    // A negative parent means there is none, so there is no node whose name could be read.
    return parent < 0 ? lookup(IDS_COMPARE_NOPARENT) : nameOf(network, parent);
}

std::string attenuations(const ChannelParameters& p)
{
    std::string text;
    for (double a : p.buildingAttenuationDb)
        text += (text.empty() ? "" : ", ") + figureText(a, 1);
    return text;
}

} // namespace

CComparisonDisplay BuildComparisonDisplay(const CNetwork& network, const DIMeasurements& di,
                                          const LinkComparison& links, const std::vector<NodeRoute>& planned,
                                          const TextLookup& lookup)
{
    const std::vector<NodeRoute> real = realRoutes(di);
    // Each route link once, with the sides that use it: 1 the plan, 2 the network.
    std::map<std::pair<int, int>, int> sides;
    // The index serves as device, route and node number alike, so these lists have to run in node
    // order. The planned routes may be fewer, which is why their size is tested before they are
    // read.
    for (std::size_t d = 0; d < real.size(); ++d) {
        const int node = static_cast<int>(d);
        // std::minmax puts the smaller index first, so a route from 7 to 3 and one from 3 to 7
        // share the key (3, 7). A plan counts only where the device has `hasLine` set; a device
        // without it would otherwise appear as a planned link the network does not use.
        if (d < planned.size() && planned[d].parent >= 0 && di.devices[d].hasLine)
            sides[std::minmax(node, planned[d].parent)] |= 1;
        // The sides are bits, joined with OR: a pair already marked 1 by the plan becomes 3 here,
        // and marking it again from the other end changes nothing.
        if (real[d].parent >= 0)
            sides[std::minmax(node, real[d].parent)] |= 2;
    }
    CComparisonDisplay display;
    display.request = std::make_shared<DrawLinksRequest>();
    display.request->legend = LinkLegend::Comparison;
    for (const auto& [pair, side] : sides) {
        const CNetworkNode& a = *network.node(pair.first);
        const CNetworkNode& b = *network.node(pair.second);
        _tagDrawLink link;
        link.lat1 = a.latitude();
        link.lng1 = a.longitude();
        link.lat2 = b.latitude();
        link.lng2 = b.longitude();
        // 3 means both sides and 1 the plan alone. What remains is 2, because a pair enters the
        // map only together with a bit.
        link.strokeColor = side == 3 ? kBothRoutesColour : side == 1 ? kOnlyPlannedColour : kOnlyRealColour;
        link.strokeWeight = kRouteWidth;
        display.request->links->Add(link);
    }
    // Taken from the measured devices and not from the plan, so the map marks the aggregation
    // nodes the network really has.
    for (std::size_t d = 0; d < di.devices.size(); ++d)
        if (di.devices[d].aggregation)
            display.request->aggregationNodes.push_back(static_cast<std::int32_t>(d));
    display.bounds = computeLinkBounds(&network);

    const RouteComparison routes = compareRoutes(di, planned);
    display.summary.push_back(COutputEntry::message(IDS_COMPARE_SUMMARY,
                                                    {routes.compared, routes.sameParent, routes.sameHops,
                                                     percent(links.agreement()), links.reported(),
                                                     links.onlyMeasured, links.onlyPredicted},
                                                    lookup));
    display.summary.push_back(COutputEntry::text("\n"));
    display.summary.push_back(COutputEntry::message(IDS_COMPARE_LEGEND, {}, lookup));
    // Items whose two parents agree are dropped: differingDeviceText names only the parents and
    // would show the same one twice.
    for (const RouteComparisonItem& item : routes.differing)
        if (item.planned.parent != item.real.parent)
            display.differing.push_back(item);
    return display;
}

std::string differingDeviceText(const CNetwork& network, const RouteComparisonItem& item,
                                const TextLookup& lookup)
{
    return COutputEntry::message(IDS_COMPARE_DEVICE,
                                 {nameOf(network, item.node),
                                  parentText(network, item.planned.parent, lookup),
                                  parentText(network, item.real.parent, lookup)},
                                 lookup)
        .render(lookup);
}

namespace {

// The parameters the fit held at a limit, named as the summary names them, or nothing.
std::string parametersAtLimit(const CalibrationResult& c, const TextLookup& lookup)
{
    std::string names;
    const auto add = [&](const std::string& name) { names += (names.empty() ? "" : ", ") + name; };
    // The position of a flag is the building type, which picks the label: with only the second
    // flag set, type 1 alone is named. The path loss exponent, if held, comes last.
    for (std::size_t t = 0; t < c.attenuationAtLimit.size(); ++t)
        if (c.attenuationAtLimit[t])
            add(COutputEntry::message(IDS_CALIBRATION_ATTENUATIONNAME,
                                      {buildingTypeLabelText(static_cast<int>(t))}, lookup)
                    .render(lookup));
    if (c.exponentAtLimit)
        add(lookup(IDS_CALIBRATION_EXPONENTNAME));
    return names;
}

} // namespace

COutputEntryList calibrationSummary(const CalibrationResult& c, const TextLookup& lookup)
{
    // The arguments fill the messages by position: values before the fit precede those after it,
    // and in the second message the fitted parameters precede the nominal ones. Swapped arguments
    // would still compile and give a wrong summary.
    COutputEntryList summary{
        COutputEntry::message(IDS_CALIBRATION_RESULT,
                              {c.links, percent(c.before.agreement), percent(c.after.agreement),
                               figureText(c.before.medianAbsLog2Ratio, 3),
                               figureText(c.after.medianAbsLog2Ratio, 3)},
                              lookup),
        COutputEntry::text("\n"),
        COutputEntry::message(IDS_CALIBRATION_PARAMETERS,
                              {attenuations(c.parameters), attenuations(c.nominal),
                               figureText(c.parameters.pathLossExponent, 2),
                               figureText(c.nominal.pathLossExponent, 2)},
                              lookup)};
    // The line feed is added together with the line it separates, so a fit that held nothing at a
    // limit leaves no empty line at the end.
    if (const std::string held = parametersAtLimit(c, lookup); !held.empty()) {
        summary.push_back(COutputEntry::text("\n"));
        summary.push_back(COutputEntry::message(IDS_CALIBRATION_ATLIMIT, {held}, lookup));
    }
    return summary;
}
