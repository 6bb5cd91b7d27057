#include "cli/clicommand.h"
#include "cli/exportcommand.h"
#include "exchange/kmlexport.h"

namespace {

int runExportKml(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    return runExportCommand("export-kml", args, out, err, &exportKml);
}

const CliRegistration reg{{"export-kml", "export-kml FILE.rfp|FILE.rfr [--network NAME] [--row N] --output OUT.kml", &runExportKml}};

} // namespace
