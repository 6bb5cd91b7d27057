/*
 * Writes the metadata of one network's nodes as tab-separated text. The options are parsed into a
 * shared object, which the run function then reads to open the project, choose the network and
 * send the text to a file or standard output.
 */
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
    // The encoding is given explicitly, so the text goes out as Windows-1252. The report counts
    // present nodes, not slots: a network with 24 slots of which 2 are empty is reported as 22
    // nodes.
    writeTextOutput(o.output, metadataExportText(network), out,
                    "wrote the metadata of " + std::to_string(network.presentNodeCount()) + " nodes to "
                        + o.output,
                    TextEncoding::Cp1252);
    return ExitDone;
}

CliDefinition defineExportMetadata()
{
    auto o = std::make_shared<ExportMetadataOptions>();
    std::vector<CliOption> options{
        projectArgument(&o->project),
        networkOption(&o->network, "The network to export (the current one by default)"),
        {.names = "-o,--output",
         .kind = CliKind::File,
         .description = "The tab-separated file to write (.txt); - for standard output",
         .target = &o->output,
         .required = true},
    };
    return {options, [o](std::ostream& out, std::ostream& err) { return runExportMetadata(*o, out, err); }};
}

const CliRegistration reg{{"export-metadata", "Write the customer records of a network's nodes",
                           "give one project and --output FILE.txt", &defineExportMetadata}};

} // namespace
