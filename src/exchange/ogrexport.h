#pragma once
#include <optional>
#include <string>
#include <vector>

#include "exchange/exportscene.h"
#include "exchange/geojsonexport.h"

// The GDAL driver of that name (in any case) that writes vector files, by its own name; nothing
// when GDAL has none.
std::optional<std::string> ogrWriteFormat(const std::string& name);

// The GDAL driver that writes vector files with this extension (".gpkg", ".shp", ".fgb"); nothing
// when none does.
std::optional<std::string> ogrFormatOfExtension(const std::string& extension);

// The files GDAL writes for the scene in `format` (a driver name from above) at `path`, as GisFile
// bytes, written nowhere yet. The layers are those of the GeoJSON export, with the same field
// names: "nodes" (points: name, index, buildingType, …, hazard) and "links" (lines: from, to,
// quality, colour, flow, width); a format that holds several layers gets both in one file, others
// get the links beside the nodes in "<stem>_links<extension>". Formats without geometry
// (spreadsheets) get the nodes' latitude and longitude as fields. A Shapefile cuts field names to
// ten characters, which the importer reads back. `path` "-" asks for one file, for standard output.
// Throws ExportError when GDAL cannot write the scene in that format.
std::vector<GisFile> ogrFiles(const ExportScene& scene, const std::string& path, const std::string& format,
                              std::optional<GisLayer> layer);
