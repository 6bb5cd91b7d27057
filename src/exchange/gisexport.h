#pragma once
#include <optional>
#include <string>
#include <vector>

#include "exchange/exportscene.h"
#include "exchange/geojsonexport.h"

// The formats a scene is exported in: GeoJSON, KML and the CSV node table come from this
// program's own writers, any other vector format from GDAL/OGR (GeoPackage, Shapefile,
// FlatGeobuf, GeoJSONSeq, XLSX, ODS…).

// The format `name` gives (a GDAL driver name in any case: "GPKG", "ESRI Shapefile", "GeoJSON",
// "KML", "CSV"), or without a name the one of the path's extension. Throws ExportError naming
// what is wrong.
std::string gisFormatOf(const std::string& path, const std::optional<std::string>& name);

// The files of the export in `format` (from gisFormatOf) at `path`, "-" for one layer on standard
// output. The CSV table holds the nodes alone. Throws ExportError.
std::vector<GisFile> gisFiles(const ExportScene& scene, const std::string& path, const std::string& format,
                              std::optional<GisLayer> layer);
