/*
 * Exports a network's nodes and links as GeoJSON, one file per layer. The definition takes the
 * common export options and adds a layer choice; the run function opens the source, settles the
 * layer, asks for the files' texts and writes them one by one.
 */
#include "cli/exportcommand.h"
#include "exchange/exportsource.h"
#include "exchange/geojsonexport.h"

namespace {

CliDefinition defineExportGeoJson()
{
    auto o = std::make_shared<ExportOptions>();
    auto layer = std::make_shared<std::string>();
    std::vector<CliOption> options = exportOptions(
        *o,
        "The GeoJSON file of the nodes (.geojson); a result's links go beside it into NAME_links.geojson");
    options.push_back({.names = "--layer",
                       .kind = CliKind::Choice,
                       .description = "Write this layer alone into the output file",
                       .target = layer.get(),
                       .choices = {"nodes", "links"},
                       .problem = "--layer is nodes or links, not"});
    // The options hold raw pointers into both objects, so the lambda captures both shared pointers
    // to keep them alive until the command runs.
    return {options, [o, layer](std::ostream& out, std::ostream&) {
                const CExportSource source = openExportSource(*o);
                std::optional<GisLayer> chosen = gisLayerFromName(*layer);
                // Standard output takes one layer: the nodes unless the links are asked for.
                if (o->output == "-" && !chosen)
                    chosen = GisLayer::Nodes;
                // Files are written in turn, so an earlier one is already out when a later one
                // fails.
                for (const GisFile& file : geoJsonFiles(source.scene(), o->output, chosen))
                    writeTextOutput(file.path, file.text, out, "wrote " + file.path);
                return static_cast<int>(ExitDone);
            }};
}

const CliRegistration reg{{"export-geojson", "Write the nodes or the links as a GeoJSON layer", kExportMisuse,
                           &defineExportGeoJson}};

} // namespace
