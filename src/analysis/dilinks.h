#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "analysis/difile.h"
#include "common/drawlinks.h"

class CNetwork;

// Which links a DI-file shows on the planning map: the routes the devices used, drawn wide over
// thin grey lines for the other heard neighbours, or every known connection alike.
enum class DIMode { Routes = 0, Connections = 1 };

// The links and markers that show one DI result on the map.
struct DIDisplay {
    // False when no reported metric is finite and below 10.0, or the network is empty: the pane
    // then shows the "very high package repetitions" text instead of links.
    bool usable = false;
    CVXDrawLinkArray links;
    // The node indices (i, j) of each link, in the order of `links`.
    std::vector<std::pair<int, int>> linkEnds;
    std::vector<std::int32_t> aggregationNodes;
    linkBounds bounds;
};

// Builds the links of a DI result for each node pair i < j: a route pair in the scale colour of
// its better direction (10 pixels wide in routes mode, 3 in connections mode); another reported
// pair grey and 1 wide in routes mode, in its scale colour and 3 wide in connections mode.
DIDisplay BuildDIDisplay(const DIResult& result, const CNetwork& network, DIMode mode);
