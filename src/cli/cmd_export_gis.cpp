/*
 * Exports nodes and links through a GIS format picked by option or by the output's extension. The
 * definition extends the common export options with a format and a layer, and the run function
 * settles the format before it opens the project. The files made from the scene are then written
 * and reported one after another.
 */
#include <memory>
#include <ostream>

#include "cli/exportcommand.h"
#include "exchange/exportsource.h"
#include "exchange/gisexport.h"

namespace {

struct ExportGisOptions {
    ExportOptions common;
    // Without a value when --format is absent, which lets gisFormatOf fall back on the output's
    // extension.
    std::optional<std::string> format;
    std::string layer;
};

int runExportGis(const ExportGisOptions& o, std::ostream& out)
{
    std::string format;
    // Just this call is wrapped: an ExportError here becomes a usage failure before any project is
    // read, while one thrown later by gisFiles passes through unchanged.
    try {
        format = gisFormatOf(o.common.output, o.format);
    } catch (const ExportError& e) {
        throw CliFailure(ExitUsage, e.what());
    }
    const CExportSource source = openExportSource(o.common);
    for (const GisFile& file : gisFiles(source.scene(), o.common.output, format, gisLayerFromName(o.layer)))
        writeTextOutput(file.path, file.text, out, "wrote " + file.path);
    return ExitDone;
}

CliDefinition defineExportGis()
{
    auto o = std::make_shared<ExportGisOptions>();
    std::vector<CliOption> options = exportOptions(
        o->common, "The GIS file to write (.gpkg, .shp, .fgb, .kml, .geojson, .xlsx…); a result's links go "
                   "into the same file or beside it into NAME_links.EXT");
    options.push_back({.names = "-f,--format",
                       .kind = CliKind::Text,
                       .description =
                           "The GDAL vector format (GPKG, \"ESRI Shapefile\", FlatGeobuf, GeoJSONSeq, "
                           "XLSX…); by default the one of the output's extension",
                       .target = &o->format,
                       .valueName = "FORMAT"});
    options.push_back({.names = "--layer",
                       .kind = CliKind::Choice,
                       .description = "Write this layer alone",
                       .target = &o->layer,
                       .choices = {"nodes", "links"},
                       .problem = "--layer is nodes or links, not"});
    return {options, [o](std::ostream& out, std::ostream&) { return runExportGis(*o, out); }};
}

const CliRegistration reg{{"export-gis", "Write the nodes and links in any GIS format GDAL writes",
                           kExportMisuse, &defineExportGis}};

} // namespace
