#pragma once
#include <QString>

#include <vector>

#include "display/planningreport.h"

// The name under which the report's HTML refers to the map picture.
inline constexpr const char* kReportMapPicture = "map.png";

// The name of the picture of the area map `area` (0-based).
QString reportAreaPicture(std::size_t area);

// What the HTML says about the map pictures: whether the main map has base tiles, how many names
// it left out, and the areas that have maps of their own.
struct ReportMapFacts {
    bool onTiles = false;
    int namesLeftOut = 0;
    std::vector<ReportArea> areas;
};

// The report as one HTML chapter for the paginated writer, in the current language: the title
// page with the facts and the table of contents, then the map, the node tables, the robustness
// (with the repair suggestions of a weak layout), the results (with each node's load) and, with a
// DI-file, the comparison with the real network, each section on a new page.
QString planningReportHtml(const CPlanningReport& report, const ReportMapFacts& map);
