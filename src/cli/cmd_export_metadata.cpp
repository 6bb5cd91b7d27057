#include <ostream>

#include "cli/clicommand.h"
#include "cli/projectinput.h"
#include "metadata/metadataexport.h"
#include "model/safefile.h"
#include "model/veloradoc.h"

namespace {

int runExportMetadata(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const CliArguments parsed = parseCliArguments(args, {"--network", "--output"});
    const std::string* output = parsed.option("--output");
    if (!parsed.error.empty() || parsed.positional.size() != 1 || !output) {
        err << "velora export-metadata: "
            << (parsed.error.empty() ? "give one project and --output FILE.txt" : parsed.error) << '\n';
        return ExitUsage;
    }
    CVeloraDoc doc;
    const CNetwork* network = openProjectNetwork("export-metadata", parsed.positional[0], parsed.option("--network"), doc, err);
    if (!network)
        return ExitBadInput;
    try {
        exportMetadata(*network, *output);
    } catch (const FileError& e) {
        err << "velora export-metadata: " << e.what() << '\n';
        return ExitBadInput;
    }
    out << "wrote the metadata of " << network->nodeCount() << " nodes to " << *output << '\n';
    return ExitDone;
}

const CliRegistration reg{{"export-metadata", "export-metadata PROJECT.rfp [--network NAME] --output FILE.txt",
                           &runExportMetadata}};

} // namespace
