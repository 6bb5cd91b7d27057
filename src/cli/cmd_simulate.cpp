#include <unistd.h>

#include <iostream>
#include <optional>
#include <ostream>

#include "cli/clicommand.h"
#include "engine/callbacknotifier.h"
#include "engine/fastengine.h"
#include "engine/minimalcut.h"
#include "engine/robustness.h"
#include "engine/runbody.h"
#include "engine/runstate.h"
#include "exchange/jsonwriter.h"
#include "model/archive.h"
#include "model/codepage.h"
#include "model/networksmap.h"
#include "model/projectfile.h"
#include "model/safefile.h"
#include "model/veloradoc.h"
#include "results/resultsfile.h"

namespace {

struct SimulateOptions {
    std::string project;
    std::optional<std::string> network;
    std::optional<std::string> output;
    bool json = false;
    bool goOnWhenWeak = true;
    bool firstNode = false;
    bool matrices = false;
    bool quiet = false;
    unsigned threads = defaultEngineThreads();
};

// Progress on standard error, only for a person watching a terminal.
class ProgressBar {
public:
    ProgressBar(std::ostream& err, bool enabled) : m_Err(err), m_bEnabled(enabled) {}
    void show(int percent)
    {
        if (!m_bEnabled || percent == m_nLast)
            return;
        m_nLast = percent;
        const int filled = percent * 40 / 100;
        m_Err << "\r[" << std::string(static_cast<size_t>(filled), '#') << std::string(static_cast<size_t>(40 - filled), ' ')
              << "] " << percent << "%" << std::flush;
    }
    void finish()
    {
        if (m_bEnabled && m_nLast >= 0)
            m_Err << '\n';
    }

private:
    std::ostream& m_Err;
    bool m_bEnabled;
    int m_nLast = -1;
};

template <typename Range>
void writeIndexArray(JsonWriter& json, const Range& indices)
{
    json.beginArray();
    for (auto index : indices)
        json.value(static_cast<int>(index));
    json.endArray();
}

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

// What the report needs besides the run's own outcome.
struct RunReport {
    const CNetwork& network;
    const CSimulationRun& run;
    arma::urowvec flagged;
    CutEdgeList cut;
    std::vector<arma::uword> weak;
};

void writeJson(std::ostream& out, const RunReport& r, bool matrices)
{
    const SimulationOutcome& outcome = r.run.outcome();
    JsonWriter json(out);
    json.beginObject();
    json.key("network").value(r.network.m_strName);
    json.key("nodes").value(r.network.nodeCount());
    json.key("aggregationCandidates");
    writeIndexArray(json, r.flagged);
    json.key("minimalCutSize").value(static_cast<int>(r.cut.size()));
    json.key("minimalCutEdges").beginArray();
    for (const auto& [j, i] : r.cut)
        json.beginArray().value(static_cast<int>(j)).value(static_cast<int>(i)).endArray();
    json.endArray();
    json.key("robust").value(r.cut.size() >= robustDegree);
    json.key("weakNodes");
    writeIndexArray(json, r.weak);
    json.key("candidateCount").value(static_cast<int>(outcome.candidateCount));
    json.key("results").beginArray();
    for (arma::uword row = 0; row < outcome.table.n_rows; ++row) {
        const arma::mat& ap = outcome.table(row, ColumnApIndices);
        json.beginObject();
        json.key("row").value(static_cast<int>(row + 1));
        json.key("aggregationNodes");
        writeIndexArray(json, arma::conv_to<arma::uvec>::from(ap));
        json.key("aggregationNames").beginArray();
        for (double index : ap)
            json.value(r.network.node(static_cast<int>(index))->m_strName);
        json.endArray();
        json.key("finalLongestQueue").value(outcome.table(row, ColumnFinalLongestQueue)(0));
        json.key("rank").value(static_cast<int>(r.run.rankVector()(row)));
        json.key("unreachableNodes");
        writeIndexArray(json, outcome.unreachable[row]);
        json.endObject();
    }
    json.endArray();
    if (matrices) {
        json.key("channelMatrix");
        writeMatrix(json, outcome.channelMatrix);
        json.key("linkMetrics");
        writeMatrix(json, outcome.linkMetrics);
    }
    json.endObject();
    out << '\n';
}

template <typename Range>
std::string joined(const Range& indices)
{
    std::string text;
    for (auto index : indices)
        text += (text.empty() ? "" : ", ") + std::to_string(static_cast<unsigned long long>(index));
    return text.empty() ? "none" : text;
}

void writeSummary(std::ostream& out, const RunReport& r)
{
    const SimulationOutcome& outcome = r.run.outcome();
    out << "network \"" << cp1252ToUtf8(r.network.m_strName) << "\": " << r.network.nodeCount()
        << " nodes, aggregation candidates " << joined(r.flagged) << '\n';
    out << "minimal cut: " << r.cut.size() << " edges, " << (r.cut.size() >= robustDegree ? "robust" : "not robust")
        << "; weak nodes: " << joined(r.weak) << '\n';
    if (outcome.backToPlanning) {
        out << "stopped at the robustness warning (back to planning): no results\n";
        return;
    }
    out << outcome.candidateCount << " candidate sets, " << outcome.table.n_rows << " results\n";
    for (arma::uword row = 0; row < outcome.table.n_rows; ++row) {
        const arma::mat& ap = outcome.table(row, ColumnApIndices);
        std::string names;
        for (double index : ap)
            names += (names.empty() ? "" : ", ") + cp1252ToUtf8(r.network.node(static_cast<int>(index))->m_strName);
        out << "  " << row + 1 << ". rank " << r.run.rankVector()(row) << ": " << names
            << ", finalLongestQueue " << outcome.table(row, ColumnFinalLongestQueue)(0);
        if (!outcome.unreachable[row].empty())
            out << ", no route from nodes " << joined(outcome.unreachable[row]);
        out << '\n';
    }
    if (outcome.table.n_rows == 0)
        out << "the network cannot be realised in its current form\n";
}

// More threads than this only wait for each other (and a typing slip should not start thousands).
constexpr unsigned kMaxThreads = 1024;

std::optional<unsigned> parseThreadCount(const std::string& text)
{
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const unsigned count = static_cast<unsigned>(std::stoul(text));
    if (count < 1 || count > kMaxThreads)
        return std::nullopt;
    return count;
}

std::optional<SimulateOptions> parseOptions(const std::vector<std::string>& args, std::ostream& err)
{
    const CliArguments parsed = parseCliArguments(args, {"--network", "--output", "--on-weak", "--threads"},
                                                  {"--json", "--first-node", "--matrices", "--quiet"});
    std::string problem = parsed.error;
    if (problem.empty() && parsed.positional.size() != 1)
        problem = "give one project file (.rfp)";
    const std::string* onWeak = parsed.option("--on-weak");
    if (problem.empty() && onWeak && *onWeak != "continue" && *onWeak != "stop")
        problem = "--on-weak takes continue or stop, not \"" + *onWeak + "\"";
    const std::string* threads = parsed.option("--threads");
    std::optional<unsigned> threadCount;
    if (threads)
        threadCount = parseThreadCount(*threads);
    if (problem.empty() && threads && !threadCount)
        problem = "--threads takes a number of threads from 1 to " + std::to_string(kMaxThreads) + ", not \"" +
                  *threads + "\"";
    if (!problem.empty()) {
        err << "velora simulate: " << problem << '\n';
        return std::nullopt;
    }
    SimulateOptions o;
    o.project = parsed.positional[0];
    if (const std::string* network = parsed.option("--network"))
        o.network = *network;
    if (const std::string* output = parsed.option("--output"))
        o.output = *output;
    o.json = parsed.hasFlag("--json");
    o.goOnWhenWeak = !onWeak || *onWeak == "continue";
    o.firstNode = parsed.hasFlag("--first-node");
    o.matrices = parsed.hasFlag("--matrices");
    o.quiet = parsed.hasFlag("--quiet");
    if (threadCount)
        o.threads = *threadCount;
    return o;
}

CNetwork* findNetwork(CVeloraDoc& doc, const SimulateOptions& o, std::ostream& err)
{
    if (!o.network)
        return doc.GetCurrentNetwork();
    CNetwork* network = doc.networks() ? doc.networks()->find(utf8ToCp1252(*o.network)) : nullptr;
    if (!network)
        err << "velora simulate: " << o.project << " has no network \"" << *o.network << "\"\n";
    return network;
}

int runSimulate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const std::optional<SimulateOptions> options = parseOptions(args, err);
    if (!options)
        return ExitUsage;
    const SimulateOptions& o = *options;
    CVeloraDoc doc;
    try {
        if (OnOpenDocument(doc, o.project) != DocumentFileKind::Project) {
            err << "velora simulate: " << o.project << " is not a project file (.rfp)\n";
            return ExitBadInput;
        }
    } catch (const std::runtime_error& e) {
        err << "velora simulate: " << e.what() << '\n';
        return ExitBadInput;
    }
    CNetwork* network = findNetwork(doc, o, err);
    if (!network)
        return ExitBadInput;
    if (network->nodeCount() > 0 && aggregationNodeIndices(*network).is_empty() && !o.firstNode) {
        err << "velora simulate: " << o.project << ": network \"" << cp1252ToUtf8(network->m_strName)
            << "\" has no aggregation node; mark one or give --first-node to take the first node\n";
        return ExitSimulationFailed;
    }

    ProgressBar progress(err, !o.quiet && &err == &std::cerr && isatty(STDERR_FILENO));
    std::optional<std::string> error;
    CCallbackRunNotifier notifier;
    notifier.onProgress = [&](int percent) { progress.show(percent); };
    notifier.onAskForAggregationNode = [&] { return o.firstNode ? AggNodeChoice::Ok : AggNodeChoice::Cancel; };
    notifier.onShowError = [&](const std::string& text) { error = text; };
    notifier.onWaitForWarningAnswer = [&] {
        // The answer is given at once, as the warning pane's button would give it.
        g_warningAnswerEvent.Set();
        g_warningAnswerEvent.Wait();
        return o.goOnWhenWeak;
    };
    CSimulationRun run(network, notifier);
    run.setEngine({true, o.threads});
    run.Run();
    progress.finish();
    if (error || !run.delivered()) {
        err << "velora simulate: " << o.project << ": the simulation of network \"" << cp1252ToUtf8(network->m_strName)
            << "\" failed: " << error.value_or("no result") << '\n';
        return ExitSimulationFailed;
    }

    const SimulationOutcome& outcome = run.outcome();
    RunReport report{*network, run, aggregationNodeIndices(*network), lastMinimalCutEdges(), {}};
    report.weak = weakNodes(outcome.linkMetrics, report.cut.size());
    if (o.json)
        writeJson(out, report, o.matrices);
    else
        writeSummary(out, report);

    if (o.output) {
        if (run.results().n_rows == 0) {
            err << "velora simulate: no results, " << *o.output << " not written\n";
            return ExitDone;
        }
        try {
            saveResultsFile(*o.output, run.results(), run.rankVector(), *network);
        } catch (const std::runtime_error& e) {
            err << "velora simulate: " << e.what() << '\n';
            return ExitBadInput;
        }
    }
    return ExitDone;
}

const CliRegistration reg{{"simulate",
                           "simulate PROJECT.rfp [--network NAME] [--output RESULTS.rfr] [--json] "
                           "[--on-weak continue|stop] [--first-node] [--matrices] [--quiet] [--threads N]",
                           &runSimulate}};

} // namespace
