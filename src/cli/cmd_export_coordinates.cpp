#include <ostream>

#include "cli/clicommand.h"
#include "cli/projectinput.h"
#include "model/nodecoordinates.h"
#include "model/safefile.h"
#include "model/veloradoc.h"
#include "strings/localizedstring.h"

namespace {

int runExportCoordinates(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const CliArguments parsed = parseCliArguments(args, {"--network", "--output"});
    const std::string* output = parsed.option("--output");
    if (!parsed.error.empty() || parsed.positional.size() != 1 || !output) {
        err << "velora export-coordinates: "
            << (parsed.error.empty() ? "give one project and --output FILE.csv" : parsed.error) << '\n';
        return ExitUsage;
    }
    CVeloraDoc doc;
    const CNetwork* network =
        openProjectNetwork("export-coordinates", parsed.positional[0], parsed.option("--network"), doc, err);
    if (!network)
        return ExitBadInput;
    if (nodeCoordinatesText(*network).empty()) {
        if (currentLanguage().empty())
            SetLanguage("eng");
        err << "velora export-coordinates: " << LoadLocalizedString(IDS_NONODES) << '\n';
        return ExitBadInput;
    }
    try {
        exportNodeCoordinates(*network, *output);
    } catch (const FileError& e) {
        err << "velora export-coordinates: " << e.what() << '\n';
        return ExitBadInput;
    }
    out << "wrote the coordinates of " << network->nodeCount() << " nodes to " << *output << '\n';
    return ExitDone;
}

const CliRegistration reg{{"export-coordinates", "export-coordinates PROJECT.rfp [--network NAME] --output FILE.csv",
                           &runExportCoordinates}};

} // namespace
