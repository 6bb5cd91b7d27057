#pragma once
#include <string>

struct ExportScene;

// The scene as a GeoJSON feature collection (RFC 7946: WGS 84, longitude before latitude): one
// Point per node with its fields and metadata, one LineString per drawn link with its quality
// value, colour, flow and width, and the network and result in the collection's "properties".
std::string exportGeoJson(const ExportScene& scene);
