/*
 * Settles which format an export is written in and hands the scene to the writer for it.
 * gisFormatOf turns a given name or a path's extension into one canonical spelling, and gisFiles
 * compares that spelling exactly, so it must be passed the returned string and not the user's own
 * text. GeoJSON, KML and CSV are handled by this program's writers; any other name goes on to
 * ogrFiles.
 */
#include "exchange/gisexport.h"

#include <filesystem>

#include "exchange/csvexport.h"
#include "exchange/kmlexport.h"
#include "exchange/ogrexport.h"
#include "model/codepage.h"

namespace {

constexpr const char* kOwnFormats[] = {"GeoJSON", "KML", "CSV"};

} // namespace

std::string gisFormatOf(const std::string& path, const std::optional<std::string>& name)
{
    // A given name wins over the extension: "geojson" with the path "a.kml" gives GeoJSON.
    if (name) {
        for (const char* own : kOwnFormats)
            if (equalsNoCase(*name, own))
                return own;
        if (auto format = ogrWriteFormat(*name))
            return *format;
        throw ExportError("\"" + *name + "\" is no vector format GDAL writes (ogrinfo --formats lists them)");
    }
    const std::string extension = foldedCase(std::filesystem::path(path).extension().string());
    // A bare ".kml" also ends here, as std::filesystem sees a leading dot as part of the name and
    // not as an extension.
    if (path == "-" || extension.empty())
        throw ExportError(
            "name the format with --format (GPKG, \"ESRI Shapefile\", FlatGeobuf, GeoJSON, KML…)");
    if (extension == ".geojson" || extension == ".json")
        return "GeoJSON";
    if (extension == ".kml")
        return "KML";
    if (extension == ".csv")
        return "CSV";
    if (auto format = ogrFormatOfExtension(extension))
        return *format;
    throw ExportError("no vector format GDAL writes makes files ending in \"" + extension
                      + "\"; name one with --format");
}

std::vector<GisFile> gisFiles(const ExportScene& scene, const std::string& path, const std::string& format,
                              std::optional<GisLayer> layer)
{
    if (format == "GeoJSON") {
        // Standard output takes one layer: the nodes unless the links are asked for.
        if (path == "-" && !layer)
            layer = GisLayer::Nodes;
        return geoJsonFiles(scene, path, layer);
    }
    // KML and CSV ignore `layer`.
    if (format == "KML")
        return {{path, exportKml(scene)}};
    if (format == "CSV")
        return {{path, exportNodesCsv(scene)}};
    return ogrFiles(scene, path, format, layer);
}
