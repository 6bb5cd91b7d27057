#pragma once
#include <QString>

#include "display/planningreport.h"

// The name under which the report's HTML refers to the map picture.
inline constexpr const char* kReportMapPicture = "map.png";

// The report as one HTML chapter for the paginated writer, in the current language: the title
// page with the facts and the table of contents, then the map, the node tables, the robustness
// (with the repair suggestions of a weak layout), the results (with each node's load) and, with a
// DI-file, the comparison with the real network, each section on a new page. `mapOnTiles` says whether the
// map picture has base tiles, for its caption.
QString planningReportHtml(const CPlanningReport& report, bool mapOnTiles);
