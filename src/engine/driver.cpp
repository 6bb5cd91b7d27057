#include "engine/driver.h"

#include <algorithm>
#include <future>
#include <numeric>

#include "engine/candidates.h"
#include "engine/channelmodel.h"
#include "engine/debugtrace.h"
#include "engine/evaluation.h"
#include "engine/fast/blasthreads.h"
#include "engine/fast/fastengine.h"
#include "engine/linkmetrics.h"
#include "engine/robustness.h"
#include "engine/run/runnotifier.h"
#include "engine/run/runstate.h"

SimulationOutcome RunSimulationDetailed(const SimulationInputs& inputs, CRunNotifier& notifier,
                                        const EngineChoice& engine)
{
    if (engine.fast)
        useSingleBlasThread();
    SimulationOutcome outcome;
    outcome.table.set_size(0, kResultsColumnCount);
    const SimulationParameters params = makeSimulationParameters(inputs.bandwidthHz);
    const unsigned threads = engine.fast ? std::max(1u, engine.threads) : 1;
    outcome.channelMatrix =
        ComputeChannelMatrix(inputs.nodePositions, inputs.nodeAttenuations, inputs.nodeTypes, threads);
    arma::mat linkMetrics = ComputeLinkMetrics(outcome.channelMatrix, params, threads);
    debugTraceMatrix("linkMetrics", linkMetrics);
    outcome.linkMetrics = linkMetrics;

    const auto enumerate = [&] {
        return EnumerateCandidates(inputs.aggregationIndices, inputs.minAggNodes, inputs.maxAggNodes);
    };
    // With threads to spare, the fast engine lists the candidate sets and routes them while the
    // minimal cut is sought: both read only the metrics. An error in the listing still comes after
    // the robustness check, as in the plain order.
    std::future<CandidateRoutes> routing;
    if (engine.fast && threads > 1)
        routing = std::async(std::launch::async,
                             [&] { return routeCandidates(outcome.linkMetrics, enumerate(), threads); });

    if (!CheckRobustness(linkMetrics, inputs.aggregationIndices, {inputs.latitudes, inputs.longitudes},
                         notifier, engine.fast ? threads : 0)) {
        if (routing.valid())
            routing.wait(); // it reads the outcome's metrics, which the return may move away
        outcome.backToPlanning = true;
        return outcome;
    }

    CandidateRoutes routed;
    if (routing.valid())
        routed = routing.get();
    else if (engine.fast)
        routed = routeCandidates(outcome.linkMetrics, enumerate(), threads);
    else
        routed.candidates = enumerate();
    const std::vector<arma::urowvec>& candidates = routed.candidates;
    const auto count = static_cast<int>(candidates.size());
    outcome.candidateCount = candidates.size();
    reportProgress(notifier, 0);
    g_runProgress.candidateCount = count;
    g_runProgress.candidateStart = 0;

    struct KeptRow {
        arma::rowvec apIndices;
        arma::mat linkFlows;
        double finalLongestQueue;
        std::vector<arma::uword> unreachable;
    };
    std::vector<KeptRow> kept;
    const arma::uword n = inputs.nodePositions.n_rows;
    const auto keep = [&](std::size_t k, CandidateResult&& r) {
        const double q = r.finalLongestQueue;
        linkMetrics = std::move(r.linkMetrics);
        if (q < queueLimit)
            kept.push_back({arma::conv_to<arma::rowvec>::from(candidates[k]), std::move(r.linkFlows), q,
                            std::move(r.unreachable)});
    };
    if (engine.fast) {
        // The workers read the metrics while `keep` replaces the driver's copy.
        evaluateCandidatesFast(n, inputs.dataRate, params, outcome.channelMatrix, outcome.linkMetrics,
                               candidates, routed.sinkRoutes, notifier, threads, keep);
    } else {
        for (int k = 0; k < count; ++k) {
            const int p = (k * 100) / count;
            g_runProgress.candidateStart = p;
            reportProgress(notifier, p);
            notifier.yield();
            throwIfCancelled();
            keep(static_cast<std::size_t>(k),
                 evaluateCandidate(n, inputs.dataRate, params, outcome.channelMatrix, linkMetrics,
                                   candidates[static_cast<size_t>(k)], notifier));
        }
    }
    reportProgress(notifier, 100);
    notifier.yield();

    outcome.table.set_size(kept.size(), kResultsColumnCount);
    for (arma::uword row = 0; row < kept.size(); ++row) {
        outcome.table(row, ColumnApIndices) = kept[row].apIndices;
        outcome.table(row, ColumnLinkMetrics) = linkMetrics;
        outcome.table(row, ColumnLinkFlows) = kept[row].linkFlows;
        outcome.table(row, ColumnFinalLongestQueue) =
            arma::mat(1, 1, arma::fill::value(kept[row].finalLongestQueue));
        outcome.unreachable.push_back(std::move(kept[row].unreachable));
    }
    return outcome;
}

ResultsTable RunSimulation(const SimulationInputs& inputs, CRunNotifier& notifier)
{
    return RunSimulationDetailed(inputs, notifier).table;
}

arma::mat rankResults(ResultsTable& table, std::vector<arma::uword>* order)
{
    const arma::uword rows = table.n_rows;
    auto count = [&](arma::uword row) { return table(row, ColumnApIndices).n_elem; };
    auto score = [&](arma::uword row) { return table(row, ColumnFinalLongestQueue)(0); };

    std::vector<arma::uword> byCountThenScore(rows);
    std::iota(byCountThenScore.begin(), byCountThenScore.end(), arma::uword{0});
    std::stable_sort(byCountThenScore.begin(), byCountThenScore.end(), [&](arma::uword a, arma::uword b) {
        if (count(a) != count(b))
            return count(a) < count(b);
        return score(a) < score(b);
    });
    ResultsTable sorted(rows, table.n_cols);
    for (arma::uword row = 0; row < rows; ++row)
        for (arma::uword col = 0; col < table.n_cols; ++col)
            sorted(row, col) = table(byCountThenScore[row], col);
    table = std::move(sorted);

    std::vector<arma::uword> byScore(rows);
    std::iota(byScore.begin(), byScore.end(), arma::uword{0});
    std::stable_sort(byScore.begin(), byScore.end(),
                     [&](arma::uword a, arma::uword b) { return score(a) < score(b); });
    arma::mat rankVector(rows, 1);
    for (arma::uword place = 0; place < rows; ++place)
        rankVector(byScore[place]) = static_cast<double>(place + 1);
    if (order)
        *order = std::move(byCountThenScore);
    return rankVector;
}
