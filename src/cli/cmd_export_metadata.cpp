#include <ostream>

#include "cli/clicommand.h"
#include "cli/projectinput.h"
#include "exchange/metadataexport.h"
#include "model/veloradoc.h"

namespace {

struct ExportMetadataOptions {
    std::string project;
    std::optional<std::string> network;
    std::string output;
};

int runExportMetadata(const ExportMetadataOptions& o, std::ostream& out, std::ostream&)
{
    CVeloraDoc doc;
    const CNetwork& network = openProjectNetwork(o.project, o.network, doc);
    writeTextOutput(o.output, metadataExportText(network), out,
                    "wrote the metadata of " + std::to_string(network.presentNodeCount()) + " nodes to "
                        + o.output);
    return ExitDone;
}

CliAction defineExportMetadata(CLI::App& command)
{
    auto o = std::make_shared<ExportMetadataOptions>();
    command.add_option("PROJECT", o->project, "The project (.rfp)")->required();
    addModelTextOption(command, "-n,--network", o->network,
                       "The network to export (the current one by default)");
    command
        .add_option("-o,--output", o->output, "The tab-separated file to write (.txt); - for standard output")
        ->type_name("FILE")
        ->required();
    return [o](std::ostream& out, std::ostream& err) { return runExportMetadata(*o, out, err); };
}

const CliRegistration reg{{"export-metadata", "Write the customer records of a network's nodes",
                           "give one project and --output FILE.txt", &defineExportMetadata}};

} // namespace
