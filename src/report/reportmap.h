#pragma once
#include <QImage>
#include <QString>

#include <vector>

#include "display/planningreport.h"

class CBaseTiles;

// The report's map: the nodes (aggregation nodes in blue, nodes without a route ringed in red)
// and the chosen result's links in the planning map's colours and widths, on the base tiles (of
// the cache or an offline map) where there are any and on a plain background elsewhere, with a
// scale bar and a north arrow.
struct CReportMapPicture {
    QImage image;
    bool onTiles = false; // at least one base tile was drawn
    int namesLeftOut = 0; // names that found no free place beside their node
};

// Colours of the weak nodes and the suggested changes of a weak layout, on the map and its legend.
inline constexpr const char* kReportWeakColour = "#ffb000";
inline constexpr const char* kReportSuggestionColour = "#c000c0";

// Draws the map `width` pixels wide at `dotsPerInch` around the nodes of `focus` (all nodes when
// it is empty); the height follows their extent within 0.6 and 1.25 times the width. `credit` is
// the tile service's credit, printed when tiles were drawn.
CReportMapPicture drawReportMap(const CPlanningReport& report, const CBaseTiles& tiles, int width,
                                int dotsPerInch, const QString& credit, const std::vector<int>& focus = {});
