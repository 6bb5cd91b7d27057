#pragma once
#include <string>

struct ExportScene;

// The scene as a KML 2.2 document for globe viewers: one shared style per node kind (node,
// aggregation node, hazard) and per link colour, a folder of node placemarks with their fields as
// extended data, and a folder of link placemarks whose width is that of the map. Coordinates are
// written longitude first, as KML wants them.
std::string exportKml(const ExportScene& scene);

// A map colour "#RRGGBB" as KML writes it: alpha, blue, green, red ("ff" + "BBGGRR", lower case).
std::string kmlColour(const std::string& mapColour);
