#include "cli/clicommand.h"
#include "cli/exportcommand.h"
#include "exchange/csvexport.h"
#include "exchange/exportscene.h"

namespace {

// The table holds the nodes only; a result's links have no place in it.
std::string nodesOfScene(const ExportScene& scene)
{
    return exportNodesCsv(*scene.network);
}

int runExportCsv(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    return runExportCommand("export-csv", args, out, err, &nodesOfScene);
}

const CliRegistration reg{{"export-csv", "export-csv FILE.rfp|FILE.rfr [--network NAME] [--row N] --output OUT.csv", &runExportCsv}};

} // namespace
