#include "cli/clicommand.h"
#include "cli/exportcommand.h"
#include "exchange/geojsonexport.h"

namespace {

int runExportGeoJson(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    return runExportCommand("export-geojson", args, out, err, &exportGeoJson);
}

const CliRegistration reg{{"export-geojson", "export-geojson FILE.rfp|FILE.rfr [--network NAME] [--row N] --output OUT.geojson", &runExportGeoJson}};

} // namespace
