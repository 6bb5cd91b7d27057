/*
 * Reads a table of nodes into a new or existing project and stores the result. The run function
 * opens the project if one is given, picks or makes the target network, reads the whole table, and
 * applies it when no problem was found. Nothing is stored before that check, so a rejected table
 * leaves no output behind. The project and the report about it go to different streams when the
 * output is standard output.
 */
#include <memory>
#include <ostream>

#include "cli/clicommand.h"
#include "exchange/buildingtypelabels.h"
#include "exchange/nodeimport.h"
#include "model/projectfile.h"
#include "model/safefile.h"
#include "model/veloradoc.h"
#include "model/visibletext.h"
#include "strings/xmldbase.h"

namespace {

// The network the nodes go into: the named one (created when the project lacks it) or the
// project's current network (created for a new project).
CNetwork* targetNetwork(CVeloraDoc& doc, const std::optional<std::string>& name)
{
    // This can be null, for instance when an opened project has no current network; the caller
    // checks for it.
    if (!name)
        return doc.GetCurrentNetwork();
    if (CNetwork* existing = doc.ensureNetworks().find(*name))
        return existing;
    // Taken before the insertion, because afterwards the map is no longer empty. A network added
    // to a project that already has some does not become the current one.
    const bool first = doc.networks()->empty();
    auto network = std::make_unique<CNetwork>();
    network->setName(*name);
    // The map takes ownership and the network is moved away, so later code works with the returned
    // pointer. Map key and network name are the same text here.
    CNetwork* added = doc.ensureNetworks().insert(*name, std::move(network));
    if (first)
        doc.SetCurrentNetwork(added);
    return added;
}

// The project named by into is read and the result goes to output, so the existing file changes
// only if both name the same file.
struct ImportNodesOptions {
    std::string table;
    std::string output;
    std::optional<std::string> network;
    std::optional<std::string> into;
};

int runImportNodes(const ImportNodesOptions& o, std::ostream& out, std::ostream& err)
{
    CVeloraDoc doc;
    // Without --into the file is not opened and the document stays new.
    if (o.into && OnOpenDocument(doc, *o.into) != DocumentFileKind::Project)
        throw CliFailure(ExitBadInput, *o.into + " is a results file, not a project");
    CNetwork* network = targetNetwork(doc, o.network);
    if (!network)
        throw CliFailure(ExitBadInput, "the project has no current network; name one with --network");
    // Building types may be named in any language the program speaks.
    CXMLDBase strings;
    strings.LoadDatabase();
    NodeImport import = readNodeFile(o.table, *network, buildingTypeLabels(strings));
    // Unknown columns are a warning, not a failure. They are printed before the check for
    // problems, so they are seen even if the import is then refused.
    for (const std::string& column : import.ignoredColumns)
        err << o.table << ": column \"" << visibleText(column) << "\" names no node field and is left out\n";
    if (!import.ok()) {
        err << describeProblems(o.table, import.problems, import.rowWord);
        throw CliFailure(ExitBadInput, "nothing imported");
    }
    const int added = applyNodeImport(doc, *network, import);
    // On standard output the project goes to the next command of a pipe, and the report aside.
    std::ostream& report = o.output == "-" ? err : out;
    if (o.output == "-")
        out << storeProject(doc);
    else
        OnSaveDocument(doc, o.output);
    report << "imported " << added << " nodes into network \"" << visibleModelText(network->name())
           << "\" of " << o.output << '\n';
    return ExitDone;
}

CliDefinition defineImportNodes()
{
    auto o = std::make_shared<ImportNodesOptions>();
    std::vector<CliOption> options{
        {.names = "TABLE",
         .kind = CliKind::File,
         .description = "The table of nodes: CSV (.csv; comma, semicolon or tab separated), GeoJSON "
                        "(.geojson), or any vector file GDAL reads (.gpkg, .shp, .fgb, .kml, .xlsx, .ods…)",
         .target = &o->table,
         .required = true},
        {.names = "-o,--output",
         .kind = CliKind::File,
         .description = "The project to write (.rfp); - for standard output",
         .target = &o->output,
         .required = true},
        networkOption(&o->network, "The network the nodes go into (made when the project lacks it)"),
        {.names = "--into",
         .kind = CliKind::File,
         .description = "An existing project to add the nodes to",
         .target = &o->into,
         .valueName = "EXISTING.rfp",
         .updatedInPlace = true},
    };
    return {options, [o](std::ostream& out, std::ostream& err) { return runImportNodes(*o, out, err); }};
}

const CliRegistration reg{{"import-nodes", "Make a project from a table of nodes, or add them to one",
                           "give one table of nodes and --output PROJECT.rfp", &defineImportNodes}};

} // namespace
