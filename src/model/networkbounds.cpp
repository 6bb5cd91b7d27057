#include "model/networkbounds.h"

#include <vector>

#include "model/network.h"

linkBounds computeLinkBounds(const CNetwork* network)
{
    if (!network)
        return {};
    std::vector<double> latitudes;
    std::vector<double> longitudes;
    for (const auto& node : network->m_Nodes) {
        if (!node)
            continue;
        latitudes.push_back(node->m_dLatitude);
        longitudes.push_back(node->m_dLongitude);
    }
    return computeLinkBounds(latitudes, longitudes);
}
