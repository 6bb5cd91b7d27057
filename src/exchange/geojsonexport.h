#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/exportscene.h"

// One layer of the scene as a GeoJSON feature collection (RFC 7946: WGS 84, longitude before
// latitude) named "nodes" or "links", the name GDAL gives the layer: one Point per node with its
// fields and metadata, or one LineString per drawn link with its quality value, colour, flow and
// width. Numbers and flags are JSON numbers and booleans. Both layers carry the network and the
// result in the collection's "properties".
std::string exportGeoJson(const ExportScene& scene, GisLayer layer);

// "nodes" or "links"; the layer such a name gives.
const char* gisLayerName(GisLayer layer);
std::optional<GisLayer> gisLayerFromName(std::string_view name);

struct GisFile {
    std::string path;
    std::string text;
};

// The files a GeoJSON export of the scene writes, one layer each. A chosen layer goes to `path`.
// Without a choice the nodes go to `path` and, when the scene has links, the links beside it to
// "<stem>_links<extension>". Throws ExportError when the links are chosen and there are none.
std::vector<GisFile> geoJsonFiles(const ExportScene& scene, const std::string& path,
                                  std::optional<GisLayer> layer);
