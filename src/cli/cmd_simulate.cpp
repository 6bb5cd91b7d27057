/*
 * Runs one simulation of a project's network from the command line and reports the ranked
 * aggregation nodes as text or JSON. defineSimulate binds the options to a shared SimulateOptions,
 * which runSimulate reads once parsing has filled it. runSimulate opens and checks the network,
 * answers through callbacks what the run asks, and calls Run. Only after that does it build a
 * RunReport, which refers to the network and the run, so both must outlive the report writers. The
 * results file is saved last, after the report has been written.
 */
#include <unistd.h>

#include <iostream>
#include <new>
#include <optional>
#include <ostream>

#include "analysis/nodeload.h"
#include "cli/clicommand.h"
#include "cli/planinput.h"
#include "cli/projectinput.h"
#include "cli/robustnesssummary.h"
#include "display/resultdisplay.h"
#include "engine/fast/fastengine.h"
#include "engine/parallel.h"
#include "engine/robustness.h"
#include "engine/run/callbacknotifier.h"
#include "engine/run/runbody.h"
#include "engine/run/runsession.h"
#include "engine/simulationinputs.h"
#include "exchange/jsonwriter.h"
#include "model/archive.h"
#include "model/codepage.h"
#include "model/networksmap.h"
#include "model/projectfile.h"
#include "model/safefile.h"
#include "model/veloradoc.h"
#include "model/visibletext.h"
#include "results/resultsfile.h"
#include "strings/localizedstring.h"

namespace {

// The initial values are what the command does when an option is absent. The option table holds
// pointers to these fields, so the object must stay at one address from definition to run.
struct SimulateOptions {
    std::string project;
    std::optional<std::string> network; // model text
    std::optional<std::string> output;
    bool json = false;
    // Only "continue" is compared for, so any other value counts as stop; a further choice would
    // need its own test in runSimulate.
    std::string onWeak = "continue";
    bool firstNode = false;
    bool matrices = false;
    bool quiet = false;
    std::optional<int> threads; // all cores when not given
    std::optional<std::string> calibration;
};

// Progress on standard error, only for a person watching a terminal.
class ProgressBar {
public:
    ProgressBar(std::ostream& err, bool enabled) : m_Err(err), m_bEnabled(enabled) {}
    // Redraws the whole line: the carriage return goes back to its start and the new bar covers
    // the old one, which works because the bar is 40 characters wide at each percentage. Percent
    // must lie in 0 to 100, or one of the two fill counts becomes negative and turns into a huge
    // size_t.
    void show(int percent)
    {
        // A repeated percentage draws nothing, so frequent progress calls do not flood the
        // terminal.
        if (!m_bEnabled || percent == m_nLast)
            return;
        m_nLast = percent;
        // Integer division rounds down: 50 gives 20 marks, 99 gives 39, and only 100 fills all 40.
        const int filled = percent * 40 / 100;
        m_Err << "\r[" << std::string(static_cast<size_t>(filled), '#')
              << std::string(static_cast<size_t>(40 - filled), ' ') << "] " << percent << "%" << std::flush;
    }
    // Ends the bar's line so that later output starts on a fresh one. If no progress was ever
    // shown, no stray newline is written.
    void finish()
    {
        if (m_bEnabled && m_nLast >= 0)
            m_Err << '\n';
    }

private:
    std::ostream& m_Err;
    bool m_bEnabled;
    // -1 is no percentage, so a first call with 0 still differs from it and draws the empty bar.
    int m_nLast = -1;
};

// A template because the callers pass different containers: an Armadillo row vector, an Armadillo
// column vector and a std::vector. An empty range gives an empty array.
template <typename Range> void writeIndexArray(JsonWriter& json, const Range& indices)
{
    json.beginArray();
    for (auto index : indices)
        json.value(static_cast<int>(index));
    json.endArray();
}

// Writes one inner array per matrix row. The explicit indices matter, since Armadillo stores
// matrices by column and a plain iteration would give the values in column order.
void writeMatrix(JsonWriter& json, const arma::mat& matrix)
{
    json.beginArray();
    for (arma::uword i = 0; i < matrix.n_rows; ++i) {
        json.beginArray();
        for (arma::uword j = 0; j < matrix.n_cols; ++j)
            json.value(matrix(i, j));
        json.endArray();
    }
    json.endArray();
}

void writeLoad(JsonWriter& json, const std::vector<NodeLoad>& loads)
{
    json.beginArray();
    for (const NodeLoad& load : loads) {
        json.beginObject();
        json.key("node").value(static_cast<int>(load.node));
        json.key("name").value(load.name);
        json.key("forwardedFor").value(load.forwardedFor);
        json.key("transmitShare").value(load.transmitShare);
        json.key("batteryYears").value(load.batteryYears);
        json.key("overDutyCycle").value(load.overDutyCycle);
        json.endObject();
    }
    json.endArray();
}

// What the report needs besides the run's own outcome.
struct RunReport {
    // The two references are not owned, whereas the cut and the node lists are held by value.
    const CNetwork& network;
    const CSimulationRun& run;
    arma::urowvec flagged;
    CutEdgeList cut;
    std::vector<arma::uword> weak;
};

// Writes the whole report as one JSON object with a newline after it. Names go through value and
// the path through utf8Value, because model text is in code page 1252 and the path is already
// UTF-8.
void writeJson(std::ostream& out, const std::string& file, const RunReport& r, bool matrices)
{
    const SimulationOutcome& outcome = r.run.outcome();
    JsonWriter json(out);
    json.beginObject();
    json.key("file").utf8Value(file);
    json.key("network").value(r.network.name());
    json.key("nodes").value(r.network.nodeCount());
    json.key("aggregationCandidates");
    writeIndexArray(json, r.flagged);
    json.key("minimalCutSize").value(static_cast<int>(r.cut.size()));
    json.key("minimalCutEdges").beginArray();
    // Each edge becomes a pair of node indices in the order the cut stores them, for example [4,2]
    // for j = 4 and i = 2.
    for (const auto& [j, i] : r.cut)
        json.beginArray().value(static_cast<int>(j)).value(static_cast<int>(i)).endArray();
    json.endArray();
    json.key("robust").value(r.cut.size() >= robustDegree);
    json.key("weakNodes");
    writeIndexArray(json, r.weak);
    json.key("candidateCount").value(static_cast<int>(outcome.candidateCount));
    json.key("results").beginArray();
    for (arma::uword row = 0; row < outcome.table.rowCount(); ++row) {
        // A table cell is itself a matrix of doubles, so node indices arrive as floating-point
        // numbers and are converted back to integers below.
        const arma::mat& ap = outcome.table(row, ColumnApIndices);
        json.beginObject();
        // Results are numbered from 1, as in the text summary, while node indices in the same
        // object count from 0.
        json.key("row").value(static_cast<int>(row + 1));
        json.key("aggregationNodes");
        writeIndexArray(json, arma::conv_to<arma::uvec>::from(ap));
        json.key("aggregationNames").beginArray();
        for (double index : ap)
            json.value(r.network.node(static_cast<int>(index))->name());
        json.endArray();
        json.key("finalLongestQueue").value(outcome.table(row, ColumnFinalLongestQueue)(0));
        // The rank vector, the unreachable lists and the table share the row index, so none of
        // them may be reordered alone.
        json.key("rank").value(static_cast<int>(r.run.rankVector()(row)));
        json.key("unreachableNodes");
        writeIndexArray(json, outcome.unreachable[row]);
        json.key("load");
        // The load figures rest on the default battery profile, as the command has no option for
        // another.
        writeLoad(json, computeNodeLoad(r.network, outcome.table(row, ColumnLinkMetrics),
                                        outcome.table.linkFlows(row), BatteryProfile{}));
        json.endObject();
    }
    json.endArray();
    // The matrices grow with the square of the node count if each covers all node pairs, so they
    // are written only on request; the text summary ignores the flag.
    if (matrices) {
        json.key("channelMatrix");
        writeMatrix(json, outcome.channelMatrix);
        json.key("linkMetrics");
        writeMatrix(json, *outcome.linkMetrics);
    }
    json.key("calibrated").value(r.run.channel().has_value());
    json.endObject();
    out << '\n';
}

// Joins indices for the text report: 3 and 7 give "3, 7", and an empty range gives "none".
template <typename Range> std::string joined(const Range& indices)
{
    std::string text;
    // An empty text marks the first item, which holds because each number adds at least one digit.
    // The cast selects a single to_string overload whatever the index type.
    for (auto index : indices)
        text += (text.empty() ? "" : ", ") + std::to_string(static_cast<unsigned long long>(index));
    return text.empty() ? "none" : text;
}

void writeSummary(std::ostream& out, const RunReport& r)
{
    const SimulationOutcome& outcome = r.run.outcome();
    out << "network \"" << visibleModelText(r.network.name()) << "\": " << r.network.nodeCount()
        << " nodes, aggregation candidates " << joined(r.flagged)
        << (r.run.channel() ? ", calibrated channel model" : "") << '\n';
    out << robustnessSummary({r.cut, r.weak}, r.network);
    // After a stop at the warning there is nothing to rank, so the summary ends here and does not
    // go on to say that the network cannot be realised.
    if (outcome.backToPlanning) {
        out << "stopped at the robustness warning (back to planning): no results\n";
        return;
    }
    out << outcome.candidateCount << " candidate sets, " << outcome.table.rowCount() << " results\n";
    for (arma::uword row = 0; row < outcome.table.rowCount(); ++row) {
        const arma::mat& ap = outcome.table(row, ColumnApIndices);
        std::string names;
        for (double index : ap)
            names += (names.empty() ? "" : ", ")
                     + visibleModelText(r.network.node(static_cast<int>(index))->name());
        out << "  " << row + 1 << ". rank " << r.run.rankVector()(row) << ": " << names
            << ", finalLongestQueue " << outcome.table(row, ColumnFinalLongestQueue)(0);
        if (!outcome.unreachable[row].empty())
            out << ", no route from nodes " << joined(outcome.unreachable[row]);
        out << '\n';
    }
    if (outcome.table.rowCount() == 0) {
        out << "the network cannot be realised in its current form\n";
        // The reason is optional. Its entries are rendered through localizedText, so
        // useProgramTexts must have run before the summary is written.
        if (const auto& reason = outcome.table.noResultReason()) {
            std::string why;
            for (const COutputEntry& entry : noResultEntries(*reason, &r.network, localizedText))
                why += entry.render(localizedText);
            out << visibleText(why) << '\n';
        }
    }
}

// More threads than this only wait for each other (and a typing slip should not start thousands).
constexpr int kMaxThreads = 1024;

// Bad input and a failed run leave as exceptions, so a returned status means that the simulation
// went through, even if it found no results.
int runSimulate(const SimulateOptions& o, std::ostream& out, std::ostream& err)
{
    // The document is declared first and so destroyed last; the network pointer refers to what was
    // opened into it.
    CVeloraDoc doc;
    CNetwork* network = &openProjectNetwork(o.project, o.network, doc);
    // The graph library's text for a single node ("the input graph must have...") is no sentence
    // of this tool.
    requirePlannableNetwork(o.project, *network, "a simulation");
    // Checked before the run, so that the user is told about --first-node instead of getting a
    // cancelled run.
    if (aggregationNodeIndices(*network).is_empty() && !o.firstNode)
        throw CliFailure(ExitSimulationFailed,
                         o.project + ": network \"" + cp1252ToUtf8(network->name())
                             + "\" has no aggregation node; mark one or give --first-node to "
                               "take the first node");
    const std::optional<ChannelParameters> channel =
        readCalibrationOption(o.calibration, o.project, *network);
    // The engine's messages come from the string database.
    useProgramTexts();

    // The bar needs both tests: err must be the real standard error, and that must be a terminal.
    // With another stream or a redirected one, the carriage returns would end up in the captured
    // text.
    ProgressBar progress(err, !o.quiet && &err == &std::cerr && isatty(STDERR_FILENO));
    std::optional<std::string> error;
    CRunSession session;
    CCallbackRunNotifier notifier(session);
    // The callbacks capture locals by reference, so progress, error and session must live as long
    // as the notifier; they are declared before it for that.
    notifier.onProgress = [&](int percent) { progress.show(percent); };
    // A network without a marked node gets this far only with --first-node, because the check
    // above throws otherwise.
    notifier.onAskForAggregationNode = [&] {
        return o.firstNode ? AggNodeChoice::Ok : AggNodeChoice::Cancel;
    };
    notifier.onRunFailed = [&](const std::string& text) { error = text; };
    // The warning is answered at once, as the warning pane's button would answer it.
    notifier.onRobustnessWarning = [&](const RobustnessWarning&) {
        session.answerWarning(o.onWeak == "continue");
    };
    const CFastEngine engine(o.threads ? static_cast<unsigned>(*o.threads) : defaultEngineThreads());
    CSimulationRun run(network, notifier, engine, session);
    // The channel must be set before Run, which is when the simulation is computed.
    if (channel)
        run.setChannel(*channel);
    run.Run();
    progress.finish();
    // The run reports every failure as text; running out of memory is told by the library's own text
    // and reported as such, naming the project.
    if (error == std::bad_alloc().what())
        throw std::bad_alloc();
    // A run can also end without an error text and without delivering; the message then says "no
    // result".
    if (error || !run.delivered())
        throw CliFailure(ExitSimulationFailed, o.project + ": the simulation of network \""
                                                   + cp1252ToUtf8(network->name())
                                                   + "\" failed: " + error.value_or("no result"));

    const SimulationOutcome& outcome = run.outcome();
    RunReport report{*network, run, aggregationNodeIndices(*network), outcome.minimalCut, {}};
    // The weak nodes depend on the size of the cut, so they are filled in once the report holds
    // it.
    report.weak = weakNodes(*outcome.linkMetrics, report.cut.size());
    if (o.json)
        writeJson(out, o.project, report, o.matrices);
    else
        writeSummary(out, report);

    // Having no results is not a failure: the note goes to the error stream, which keeps JSON on
    // the output intact, and the status stays ExitDone.
    if (o.output) {
        if (run.results().rowCount() == 0) {
            err << "velora simulate: no results, " << *o.output << " not written\n";
            return ExitDone;
        }
        saveResultsFile(*o.output, run.results(), run.rankVector(), *network);
    }
    return ExitDone;
}

CliDefinition defineSimulate()
{
    // The option targets point into this object, and the returned function holds a share of it, so
    // the targets stay valid as long as that function exists.
    auto o = std::make_shared<SimulateOptions>();
    std::vector<CliOption> options{
        projectArgument(&o->project),
        networkOption(&o->network, "The network to simulate (the current one by default)"),
        {.names = "-o,--output",
         .kind = CliKind::File,
         .description = "Save the ranked results (.rfr)",
         .target = &o->output,
         .valueName = "RESULTS.rfr",
         .binary = true},
        {.names = "--json",
         .kind = CliKind::Flag,
         .description = "Write the report as JSON",
         .target = &o->json},
        {.names = "--on-weak",
         .kind = CliKind::Choice,
         .description = "At the robustness warning: go on (the default) or stop, as back to planning",
         .target = &o->onWeak,
         .choices = {"continue", "stop"},
         .problem = "--on-weak takes continue or stop, not"},
        {.names = "--first-node",
         .kind = CliKind::Flag,
         .description = "Take the first node as aggregation node when none is marked",
         .target = &o->firstNode},
        {.names = "--matrices",
         .kind = CliKind::Flag,
         .description = "Add the channel matrix and link metrics to the JSON",
         .target = &o->matrices},
        {.names = "--calibration",
         .kind = CliKind::File,
         .description = kCalibrationHelp,
         .target = &o->calibration,
         .valueName = "CALIBRATION.json|nominal"},
        {.names = "-q,--quiet", .kind = CliKind::Flag, .description = "No progress bar", .target = &o->quiet},
        {.names = "--threads",
         .kind = CliKind::Number,
         .description = "Threads of the engine (all cores by default)",
         .target = &o->threads,
         .problem = "--threads takes a number of threads from 1 to " + std::to_string(kMaxThreads) + ", not",
         .maximum = kMaxThreads},
    };
    return {options, [o](std::ostream& out, std::ostream& err) { return runSimulate(*o, out, err); }};
}

// Constructing this static object is what registers the command; no function in this namespace
// calls defineSimulate directly.
const CliRegistration reg{{"simulate", "Find and rank the aggregation nodes of a network",
                           "give one project file (.rfp)", &defineSimulate}};

} // namespace
