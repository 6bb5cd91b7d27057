#include "model/nodecoordinates.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "model/network.h"
#include "model/safefile.h"

std::string nodeCoordinatesText(const CNetwork& network)
{
    // Empty slots of the node list hold no position; node 0 is the first real node.
    const CNetworkNode* origin = nullptr;
    double latitudeSum = 0.0;
    int count = 0;
    for (const auto& node : network.m_Nodes) {
        if (!node)
            continue;
        if (!origin)
            origin = node.get();
        latitudeSum += node->m_dLatitude;
        ++count;
    }
    if (!origin)
        return std::string();
    const double c = std::cos(latitudeSum / count * std::numbers::pi / 180.0);
    std::string text;
    for (const auto& node : network.m_Nodes) {
        if (!node)
            continue;
        const double x = (node->m_dWorldX - origin->m_dWorldX) * 2 * std::numbers::pi * 6378137 * c / 256;
        const double y = (node->m_dWorldY - origin->m_dWorldY) * 2 * std::numbers::pi * 6378137 * c / 256;
        char line[800]; // room for the widest double in fixed notation
        std::snprintf(line, sizeof line, "%1.2f,%1.2f\n", x, y);
        text += line;
    }
    return text;
}

void exportNodeCoordinates(const CNetwork& network, const std::string& path)
{
    writeFileSafely(path, nodeCoordinatesText(network));
}
