#include "cli/exportcommand.h"
#include "exchange/exportsource.h"
#include "exchange/geojsonexport.h"

namespace {

CliAction defineExportGeoJson(CLI::App& command)
{
    std::shared_ptr<const ExportOptions> o = addExportOptions(
        command,
        "The GeoJSON file of the nodes (.geojson); a result's links go beside it into NAME_links.geojson");
    auto layer = std::make_shared<std::string>();
    addChoiceOption(command, "--layer", *layer, {"nodes", "links"}, "--layer is nodes or links, not",
                    "Write this layer alone into the output file");
    return [o, layer](std::ostream& out, std::ostream&) {
        const CExportSource source(o->file, o->network ? &*o->network : nullptr, o->row);
        std::optional<GisLayer> chosen = gisLayerFromName(*layer);
        // Standard output takes one layer: the nodes unless the links are asked for.
        if (o->output == "-" && !chosen)
            chosen = GisLayer::Nodes;
        for (const GisFile& file : geoJsonFiles(source.scene(), o->output, chosen))
            writeTextOutput(file.path, file.text, out, "wrote " + file.path);
        return static_cast<int>(ExitDone);
    };
}

const CliRegistration reg{{"export-geojson", "Write the nodes or the links as a GeoJSON layer", kExportMisuse,
                           &defineExportGeoJson}};

} // namespace
