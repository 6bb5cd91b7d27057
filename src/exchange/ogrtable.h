#pragma once
#include <optional>
#include <string>

#include "exchange/csvtext.h"

// A vector layer read with GDAL/OGR as the rows of a node table.
struct OgrTable {
    CsvTable table;                  // the header record first (line 0), then one record per feature
    const char* rowWord = "feature"; // spreadsheets count their rows, the header being row 1
    bool escapedControls = false;    // KML, which holds control characters as the export escapes them
};

// Opens `path` with GDAL/OGR and takes the layer that holds the nodes: the only one, the one named
// "nodes", or the first of points or without geometry (a spreadsheet's first sheet). A point
// becomes the columns "latitude" and "longitude" in WGS 84, transformed from the layer's
// coordinate system; a layer with points but no coordinate system is refused by name. Fields
// become further columns, as UTF-8 text; numbers keep every digit. Nothing when GDAL cannot open
// the file as vector data.
std::optional<OgrTable> readOgrTable(const std::string& path);
