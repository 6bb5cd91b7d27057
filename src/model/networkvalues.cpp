/*
 * Checks a network's settings and nodes against fixed ranges and puts the findings into words. The
 * findings refer to nodes by slot index, and the description looks the names up again, so it must
 * get the same network with its node list unchanged.
 */
#include "model/networkvalues.h"

#include <cmath>
#include <cstdio>

#include "model/buildingtype.h"
#include "model/fieldchecks.h"
#include "model/network.h"

namespace {

// Gives at most ten significant digits and no trailing zeros: 85.05 stays "85.05", where
// std::to_string would give "85.050000".
std::string numberText(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

} // namespace

std::vector<ImplausibleValue> implausibleValues(const CNetwork& network)
{
    std::vector<ImplausibleValue> found;
    // Loading sets the maximum count and the data rate; only the minimum comes from the file.
    if (network.minAggNodes() < kAggNodesMin || network.minAggNodes() > kAggNodesMax)
        found.push_back({-1, "minAggNodes", std::to_string(network.minAggNodes()),
                         std::to_string(kAggNodesMin) + " to " + std::to_string(kAggNodesMax)});
    for (int i = 0; i < network.nodeCount(); ++i) {
        const CNetworkNode* node = network.node(i);
        if (!node)
            continue;
        const auto coordinate = [&](const char* field, double value, double limit) {
            // Written as a negated "within" test because comparisons with NaN are false: a NaN is
            // reported this way, which `> limit` would miss. The limit itself passes.
            if (!(std::abs(value) <= limit))
                found.push_back(
                    {i, field, numberText(value), "-" + numberText(limit) + " to " + numberText(limit)});
        };
        coordinate("latitude", node->latitude(), kMaxMapLatitude);
        coordinate("longitude", node->longitude(), 180.0);
        if (!std::isfinite(node->worldX()) || !std::isfinite(node->worldY()))
            found.push_back({i, "world position",
                             numberText(node->worldX()) + ", " + numberText(node->worldY()),
                             "finite numbers"});
        if (node->buildingType() < 0 || node->buildingType() >= kBuildingTypeCount)
            found.push_back({i, "building type", std::to_string(node->buildingType()),
                             "0 to " + std::to_string(kBuildingTypeCount - 1)});
    }
    return found;
}

std::string describeImplausibleValues(const CNetwork& network, const std::vector<ImplausibleValue>& values,
                                      const std::function<std::string(std::string_view)>& shownName,
                                      std::size_t most)
{
    std::string text;
    for (std::size_t k = 0; k < values.size() && k < most; ++k) {
        const ImplausibleValue& v = values[k];
        if (k > 0)
            text += "; ";
        // Findings with an index come only from filled slots, so the node can be dereferenced; -1
        // marks a network setting.
        if (v.node >= 0)
            text +=
                "node " + std::to_string(v.node) + " \"" + shownName(network.node(v.node)->name()) + "\": ";
        text += v.field + " " + v.value + " is not within " + v.allowed;
    }
    // With seven findings and `most` at 5, the text ends in "; and 2 more".
    if (values.size() > most)
        text += "; and " + std::to_string(values.size() - most) + " more";
    return text;
}
