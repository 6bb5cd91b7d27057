#include "cli/exportcommand.h"
#include "exchange/csvexport.h"
#include "exchange/exportscene.h"

namespace {

// The table holds the nodes only; a result's links have no place in it.
CliDefinition defineExportCsv()
{
    return defineExportCommand("The node table to write (.csv)",
                               static_cast<std::string (*)(const ExportScene&)>(&exportNodesCsv),
                               TextEncoding::Utf8WithMark);
}

const CliRegistration reg{{"export-csv", "Write the nodes as a table that import-nodes reads back",
                           kExportMisuse, &defineExportCsv}};

} // namespace
