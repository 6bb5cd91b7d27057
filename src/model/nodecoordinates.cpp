#include "model/nodecoordinates.h"

#include <cstdio>

#include "model/network.h"
#include "model/safefile.h"
#include "model/worldposition.h"

std::string nodeCoordinatesText(const CNetwork& network)
{
    // Empty slots of the node list hold no position; node 0 is the first real node.
    if (network.presentNodeCount() == 0)
        return std::string();
    const CWorldMetres metres = worldMetresOf(network);
    std::string text;
    for (const auto& node : network.nodes()) {
        if (!node)
            continue;
        const GroundOffset offset = metres.offsetOf({node->worldX(), node->worldY()});
        const double x = offset.east;
        const double y = offset.south;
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
