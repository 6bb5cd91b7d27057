/*
 * Describes a project or results file as short text or as JSON. The run function reads the file
 * once, decides its kind from the bytes and not from the extension, and loads it with the matching
 * loader. Each kind then has a JSON writer of its own, while the text form of both ends in the
 * same description of a network. Warnings go to the error stream, which keeps JSON on the output
 * stream parseable.
 */
#include <new>
#include <ostream>

#include "cli/clicommand.h"
#include "cli/projectinput.h"
#include "exchange/jsonwriter.h"
#include "model/archive.h"
#include "model/codepage.h"
#include "model/networkvalues.h"
#include "model/projectfile.h"
#include "model/safefile.h"
#include "model/veloradoc.h"
#include "model/visibletext.h"
#include "results/resultsfile.h"

namespace {

// Writes a pair of dimensions as a two-element array, so a 24 by 24 matrix becomes [24, 24]. The
// sizes are cast to double, which holds whole numbers exactly up to 2^53.
void writeShape(JsonWriter& json, std::pair<arma::uword, arma::uword> shape)
{
    json.beginArray()
        .value(static_cast<double>(shape.first))
        .value(static_cast<double>(shape.second))
        .endArray();
}

// A cell of the table, or nullptr when the table has fewer columns.
const arma::mat* cell(const ResultsTable& table, arma::uword row, arma::uword column)
{
    // The pointer refers into the table, so it must not outlive it.
    return column < table.columnCount() ? &table(row, column) : nullptr;
}

// JsonWriter is fed in document order: every key is followed at once by its value, and each array
// or object begun is ended before its parent. A new key has to keep that nesting.
void writeResultsJson(std::ostream& out, const std::string& file, const LoadedResults& results)
{
    JsonWriter json(out);
    json.beginObject();
    json.key("file").utf8Value(file);
    json.key("fileVersion").value(results.fileVersion);
    json.key("rows").beginArray();
    for (arma::uword r = 0; r < results.table.rowCount(); ++r) {
        json.beginObject();
        json.key("apIndices").beginArray();
        for (double index : results.table(r, ColumnApIndices))
            json.value(index);
        json.endArray();
        // A missing column and an empty matrix both become null, so the key is present in every
        // row. Otherwise the first element is the value.
        const arma::mat* queue = cell(results.table, r, ColumnFinalLongestQueue);
        json.key("finalLongestQueue");
        if (queue && !queue->is_empty())
            json.value((*queue)(0));
        else
            json.null();
        json.key("linkMetricsShape");
        writeShape(json, results.table.shape(r, ColumnLinkMetrics));
        json.key("linkFlowsShape");
        // The width is tested before shape() is asked, since a table may end before this column;
        // null then stands for the missing shape.
        if (ColumnLinkFlows < results.table.columnCount())
            writeShape(json, results.table.shape(r, ColumnLinkFlows));
        else
            json.null();
        json.endObject();
    }
    json.endArray();
    json.key("rankVector").beginArray();
    for (double rank : results.rankVector)
        json.value(rank);
    json.endArray();
    json.key("network");
    // A results file carries a single network outside any map, hence no key is passed; the project
    // writer passes each network's map key.
    writeNetworkJson(json, *results.network, nullptr);
    json.endObject();
    out << '\n';
}

void writeProjectJson(std::ostream& out, const std::string& file, const CVeloraDoc& doc)
{
    JsonWriter json(out);
    json.beginObject();
    json.key("file").utf8Value(file);
    json.key("fileVersion").value(doc.fileVersion());
    json.key("networks").beginArray();
    // A document may have no map at all, in which case the array is still written, but empty.
    if (const CNetworksMap* networks = doc.networks())
        for (const auto& [key, network] : *networks)
            writeNetworkJson(json, *network, &key);
    json.endArray();
    json.endObject();
    out << '\n';
}

void describeNetwork(std::ostream& out, const CNetwork& network)
{
    // Slots without a node count in nodeCount() but not in presentNodeCount(): 24 slots with 22
    // nodes print as "22 nodes and 2 empty slots", and with none empty the second part is dropped.
    const int emptySlots = network.nodeCount() - network.presentNodeCount();
    out << "  network \"" << visibleModelText(network.name()) << "\": " << network.presentNodeCount()
        << " nodes";
    if (emptySlots > 0)
        out << " and " << emptySlots << " empty slots";
    out << (network.isCurrent() ? ", current" : "") << '\n';
    const std::vector<ImplausibleValue> values = implausibleValues(network);
    if (!values.empty())
        out << "    values no network should carry: "
            << describeImplausibleValues(network, values, visibleModelText, 20) << '\n';
}

struct InspectOptions {
    std::string path;
    bool json = false;
};

int runInspect(const InspectOptions& o, std::ostream& out, std::ostream& err)
{
    const std::string& path = o.path;
    const std::string bytes = readFileBytes(path);
    try {
        switch (documentFileKindOf(bytes)) {
        case DocumentFileKind::Project: {
            CVeloraDoc doc;
            loadProject(doc, bytes, fileNameOf(path));
            if (o.json) {
                writeProjectJson(out, path, doc);
                return ExitDone;
            }
            out << path << ": project, file version " << doc.fileVersion() << ", " << doc.networks()->size()
                << " networks\n";
            for (const auto& [key, network] : *doc.networks())
                describeNetwork(out, *network);
            return ExitDone;
        }
        case DocumentFileKind::Results: {
            const LoadedResults results = loadResults(bytes, fileNameOf(path));
            for (const std::string& warning : results.warnings)
                err << path << ": " << visibleText(warning) << '\n';
            if (o.json) {
                writeResultsJson(out, path, results);
                return ExitDone;
            }
            out << path << ": results, file version " << results.fileVersion << ", "
                << results.table.rowCount() << " results\n";
            describeNetwork(out, *results.network);
            return ExitDone;
        }
        // The two cases above return, so leaving the switch this way leads to the failure at the
        // end of the function.
        case DocumentFileKind::Other:
            break;
        }
    } catch (const ArchiveError&) {
        // The first matching handler wins, so these three must stand before the general one. They
        // pass on unchanged, which also keeps running out of memory from being reported as bad
        // input.
        throw;
    } catch (const FileError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        // the table check has the matrix library's text, which does not name the file
        throw CliFailure(ExitBadInput, path + ": " + e.what());
    }
    throw CliFailure(ExitBadInput, notAVeloraFileMessage(path));
}

CliDefinition defineInspect()
{
    auto o = std::make_shared<InspectOptions>();
    std::vector<CliOption> options{
        {.names = "FILE",
         .kind = CliKind::File,
         .description = "A project (.rfp) or results file (.rfr)",
         .target = &o->path,
         .required = true},
        {.names = "--json",
         .kind = CliKind::Flag,
         .description = "Write the whole contents as JSON",
         .target = &o->json},
    };
    // Capturing the shared pointer by value keeps the targets of the options valid after this
    // function has returned.
    return {options, [o](std::ostream& out, std::ostream& err) { return runInspect(*o, out, err); }};
}

const CliRegistration reg{
    {"inspect", "Describe a project or results file", "give one project or results file", &defineInspect}};

} // namespace
