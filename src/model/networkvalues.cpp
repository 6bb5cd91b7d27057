#include "model/networkvalues.h"

#include <cmath>
#include <cstdio>

#include "model/buildingtype.h"
#include "model/fieldchecks.h"
#include "model/network.h"

namespace {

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
    if (network.m_nMinAggNodes < kAggNodesMin || network.m_nMinAggNodes > kAggNodesMax)
        found.push_back({-1, "minAggNodes", std::to_string(network.m_nMinAggNodes),
                         std::to_string(kAggNodesMin) + " to " + std::to_string(kAggNodesMax)});
    for (int i = 0; i < network.nodeCount(); ++i) {
        const CNetworkNode* node = network.node(i);
        if (!node)
            continue;
        const auto coordinate = [&](const char* field, double value, double limit) {
            if (!(std::abs(value) <= limit))
                found.push_back(
                    {i, field, numberText(value), "-" + numberText(limit) + " to " + numberText(limit)});
        };
        coordinate("latitude", node->m_dLatitude, kMaxMapLatitude);
        coordinate("longitude", node->m_dLongitude, 180.0);
        if (!std::isfinite(node->m_dWorldX) || !std::isfinite(node->m_dWorldY))
            found.push_back({i, "world position",
                             numberText(node->m_dWorldX) + ", " + numberText(node->m_dWorldY),
                             "finite numbers"});
        if (node->m_nBuildingType < 0 || node->m_nBuildingType >= kBuildingTypeCount)
            found.push_back({i, "building type", std::to_string(node->m_nBuildingType),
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
        if (v.node >= 0)
            text += "node " + std::to_string(v.node) + " \"" + shownName(network.node(v.node)->m_strName)
                    + "\": ";
        text += v.field + " " + v.value + " is not within " + v.allowed;
    }
    if (values.size() > most)
        text += "; and " + std::to_string(values.size() - most) + " more";
    return text;
}
