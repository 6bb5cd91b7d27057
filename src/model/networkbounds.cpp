/*
 * Collects latitude and longitude of each present node, in step, and passes both lists to the
 * computeLinkBounds overload that takes vectors.
 */
#include "model/networkbounds.h"

#include <vector>

#include "model/network.h"

linkBounds computeLinkBounds(const CNetwork* network)
{
    if (!network)
        return {};
    std::vector<double> latitudes;
    std::vector<double> longitudes;
    for (const auto& node : network->nodes()) {
        if (!node)
            continue;
        latitudes.push_back(node->latitude());
        longitudes.push_back(node->longitude());
    }
    return computeLinkBounds(latitudes, longitudes);
}
