/*
 * Writes the coordinates of one network's nodes to a file or to standard output. A static
 * registration object names the command and points to a function that builds its options, each
 * bound to a field of one shared options object. The run function reads those fields, so they have
 * to be filled by parsing before it is called.
 */
#include <ostream>

#include "cli/clicommand.h"
#include "cli/projectinput.h"
#include "model/nodecoordinates.h"
#include "model/veloradoc.h"
#include "strings/localizedstring.h"

namespace {

struct ExportCoordinatesOptions {
    std::string project;
    std::optional<std::string> network;
    std::string output;
};

int runExportCoordinates(const ExportCoordinatesOptions& o, std::ostream& out, std::ostream&)
{
    CVeloraDoc doc;
    const CNetwork& network = openProjectNetwork(o.project, o.network, doc);
    const std::string text = nodeCoordinatesText(network);
    // An empty text is treated as a network without nodes, and the throw comes before anything is
    // written. The program texts are chosen first because the message is a localized string.
    if (text.empty()) {
        useProgramTexts();
        throw CliFailure(ExitBadInput, o.project + ": " + LoadLocalizedString(IDS_NONODES));
    }
    writeTextOutput(o.output, text, out,
                    "wrote the coordinates of " + std::to_string(network.nodeCount()) + " nodes to "
                        + o.output);
    return ExitDone;
}

CliDefinition defineExportCoordinates()
{
    auto o = std::make_shared<ExportCoordinatesOptions>();
    std::vector<CliOption> options{
        projectArgument(&o->project),
        networkOption(&o->network, "The network to export (the current one by default)"),
        {.names = "-o,--output",
         .kind = CliKind::File,
         .description = "The table to write (.csv); - for standard output",
         .target = &o->output,
         .required = true},
    };
    return {options,
            [o](std::ostream& out, std::ostream& err) { return runExportCoordinates(*o, out, err); }};
}

const CliRegistration reg{{"export-coordinates", "Write the nodes' positions in metres from the first node",
                           "give one project and --output FILE.csv", &defineExportCoordinates}};

} // namespace
