#include "cli/exportcommand.h"
#include "exchange/geojsonexport.h"

namespace {

CliAction defineExportGeoJson(CLI::App& command)
{
    return defineExportCommand(command, "The GeoJSON file to write (.geojson)", &exportGeoJson);
}

const CliRegistration reg{
    {"export-geojson", "Write the nodes and links as GeoJSON", kExportMisuse, &defineExportGeoJson}};

} // namespace
