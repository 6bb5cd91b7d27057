#include "cli/exportcommand.h"
#include "exchange/csvexport.h"
#include "exchange/exportscene.h"

namespace {

// The table holds the nodes only; a result's links have no place in it.
std::string nodesOfScene(const ExportScene& scene)
{
    return exportNodesCsv(*scene.network);
}

CliDefinition defineExportCsv()
{
    return defineExportCommand("The node table to write (.csv)", &nodesOfScene);
}

const CliRegistration reg{{"export-csv", "Write the nodes as a table that import-nodes reads back",
                           kExportMisuse, &defineExportCsv}};

} // namespace
