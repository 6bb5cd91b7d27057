#include <memory>
#include <ostream>

#include "cli/clicommand.h"
#include "exchange/buildingtypelabels.h"
#include "exchange/csvtext.h"
#include "exchange/nodeimport.h"
#include "model/archive.h"
#include "model/projectfile.h"
#include "model/safefile.h"
#include "model/veloradoc.h"
#include "strings/xmldbase.h"

namespace {

// The network the nodes go into: the named one (created when the project lacks it) or the
// project's current network (created for a new project).
CNetwork* targetNetwork(CVeloraDoc& doc, const std::string* name)
{
    if (!name)
        return doc.GetCurrentNetwork();
    if (CNetwork* existing = doc.ensureNetworks().find(*name))
        return existing;
    const bool first = doc.networks()->empty();
    auto network = std::make_unique<CNetwork>();
    network->m_strName = *name;
    CNetwork* added = doc.ensureNetworks().insert(*name, std::move(network));
    if (first)
        doc.SetCurrentNetwork(added);
    return added;
}

int runImportNodes(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const CliArguments parsed = parseCliArguments(args, {"--output", "--network", "--into"});
    const std::string* output = parsed.option("--output");
    if (!parsed.error.empty() || parsed.positional.size() != 1 || !output) {
        err << "velora import-nodes: "
            << (parsed.error.empty() ? "give one table of nodes and --output PROJECT.rfp" : parsed.error) << '\n';
        return ExitUsage;
    }
    const std::string& tablePath = parsed.positional[0];
    CVeloraDoc doc;
    try {
        if (const std::string* into = parsed.option("--into");
            into && OnOpenDocument(doc, *into) != DocumentFileKind::Project) {
            err << "velora import-nodes: " << *into << " is not a project file (.rfp)\n";
            return ExitBadInput;
        }
        const std::string* networkName = parsed.option("--network");
        CNetwork* network = targetNetwork(doc, networkName);
        if (!network) {
            err << "velora import-nodes: the project has no current network; name one with --network\n";
            return ExitBadInput;
        }
        // Building types may be named in any language the program speaks.
        CXMLDBase strings;
        strings.LoadDatabase();
        NodeImport import = readNodeTable(readFileBytes(tablePath, kCsvMaxBytes), *network, buildingTypeLabels(strings));
        for (const std::string& column : import.ignoredColumns)
            err << tablePath << ": column \"" << column << "\" names no node field and is left out\n";
        if (!import.ok()) {
            err << describeProblems(tablePath, import.problems) << "velora import-nodes: nothing imported\n";
            return ExitBadInput;
        }
        const int added = applyNodeImport(doc, *network, import);
        OnSaveDocument(doc, *output);
        out << "imported " << added << " nodes into network \"" << network->m_strName << "\" of " << *output << '\n';
        return ExitDone;
    } catch (const FileError& e) {
        err << "velora import-nodes: " << e.what() << '\n';
    } catch (const ArchiveError& e) {
        err << "velora import-nodes: " << e.what() << '\n';
    }
    return ExitBadInput;
}

const CliRegistration reg{{"import-nodes",
                           "import-nodes NODES.csv --output PROJECT.rfp [--network NAME] [--into EXISTING.rfp]",
                           &runImportNodes}};

} // namespace
