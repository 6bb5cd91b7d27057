/*
 * Takes a run from its inputs to a results table, and orders and ranks such a table in a separate
 * step. The channel matrix gives the link metrics, which the minimal cut, the robustness check,
 * the routing and the evaluation all read. Routing is requested before the cut, so an engine may
 * run it alongside, and its result is collected only once the robustness check has passed.
 * Evaluated candidates come back through a callback that keeps those under the queue limit and
 * remembers the nearest miss.
 */
#include "engine/driver.h"

#include <algorithm>
#include <future>
#include <numeric>
#include <optional>

#include "engine/candidates.h"
#include "engine/channelmodel.h"
#include "engine/debugtrace.h"
#include "engine/linkmetrics.h"
#include "engine/robustness.h"
#include "engine/run/runcontext.h"
#include "engine/run/runnotifier.h"
#include "engine/simulationengine.h"

SimulationOutcome RunSimulation(const SimulationInputs& inputs, const CSimulationEngine& engine,
                                CRunContext& context)
{
    SimulationOutcome outcome;
    outcome.table = ResultsTable(0, kResultsColumnCount);
    const SimulationParameters params = makeSimulationParameters(inputs.bandwidthHz);
    const unsigned threads = engine.threads();
    outcome.channelMatrix = ComputeChannelMatrix(inputs.nodePositions, inputs.nodeAttenuations,
                                                 inputs.nodeTypes, threads, inputs.pathLossExponent);
    outcome.linkMetrics =
        std::make_shared<const arma::mat>(ComputeLinkMetrics(outcome.channelMatrix, params, threads));
    const arma::mat& linkMetrics = *outcome.linkMetrics;
    debugTraceMatrix("linkMetrics", linkMetrics);

    // An error in the listing still comes after the robustness check, out of the future.
    std::future<CandidateRoutes> routing = engine.routeCandidates(linkMetrics, [&] {
        // An engine may defer this call until routing.get(); a run stopped at the robustness check
        // then never lists its candidates.
        return EnumerateCandidates(inputs.aggregationIndices, inputs.minAggNodes, inputs.maxAggNodes,
                                   context);
    });
    outcome.minimalCut = engine.minimalCut(linkMetrics);
    if (!CheckRobustness(linkMetrics, outcome.minimalCut, inputs.aggregationIndices,
                         {inputs.latitudes, inputs.longitudes}, context)) {
        routing = {}; // waits for a routing under way: it reads the outcome's metrics
        outcome.backToPlanning = true;
        return outcome;
    }

    const CandidateRoutes routed = routing.get();
    const std::vector<arma::urowvec>& candidates = routed.candidates;
    outcome.candidateCount = candidates.size();
    context.reportProgress(0);

    // The evaluation returns the metrics unchanged, so the run and every row share one matrix. A
    // kept row keeps its flows as a list until the table is built.
    struct KeptRow {
        arma::rowvec apIndices;
        LinkFlowList flows;
        double finalLongestQueue;
        std::vector<arma::uword> unreachable;
    };
    std::vector<KeptRow> kept;
    // The candidate that came closest, to tell the planner why a run keeps nothing.
    std::optional<QueueDiagnosis> closest;
    const auto keep = [&](std::size_t k, CandidateResult&& r) {
        const double q = r.finalLongestQueue;
        if (q < queueLimit) {
            kept.push_back({arma::conv_to<arma::rowvec>::from(candidates[k]), std::move(r.flows), q,
                            std::move(r.unreachable)});
        } else if (!closest || q < closest->finalLongestQueue) {
            // Misses with queues of 14, 12 and 12 leave the second one here, as an equal queue
            // does not replace it. The evaluation does not fill in the candidate or its queue, so
            // both are added to the diagnosis.
            closest = std::move(r.diagnosis);
            closest->candidate.assign(candidates[k].begin(), candidates[k].end());
            closest->finalLongestQueue = q;
        }
    };
    const arma::uword n = inputs.nodePositions.n_rows;
    // Holds references to the parameters and both matrices, so these must stay in place until
    // evaluateCandidates returns.
    const EvaluationInputs evaluated{n, inputs.dataRate, params, outcome.channelMatrix, linkMetrics};
    engine.evaluateCandidates(evaluated, routed, context, keep);
    context.reportProgress(100);
    context.notifier().yield();

    outcome.table = ResultsTable(kept.size(), kResultsColumnCount);
    for (arma::uword row = 0; row < kept.size(); ++row) {
        outcome.table.set(row, ColumnApIndices, std::move(kept[row].apIndices));
        outcome.table.set(row, ColumnLinkMetrics, outcome.linkMetrics);
        outcome.table.setSparse(row, ColumnLinkFlows, sparseLinkFlows(kept[row].flows, n));
        // Frees the list as soon as its sparse matrix exists, so the two forms do not pile up over
        // all rows.
        kept[row].flows = {};
        outcome.table.set(row, ColumnFinalLongestQueue,
                          arma::mat(1, 1, arma::fill::value(kept[row].finalLongestQueue)));
        // Grows in step with the table rows; after rankResults reorders the table, its `order` is
        // needed to match the two again.
        outcome.unreachable.push_back(std::move(kept[row].unreachable));
    }
    // A reason is given only when no row was kept; near misses beside kept rows are dropped.
    if (kept.empty() && closest)
        outcome.table.setNoResultReason(std::move(*closest));
    return outcome;
}

arma::mat rankResults(ResultsTable& table, std::vector<arma::uword>* order)
{
    const arma::uword rows = table.rowCount();
    auto count = [&](arma::uword row) { return table(row, ColumnApIndices).n_elem; };
    auto score = [&](arma::uword row) { return table(row, ColumnFinalLongestQueue)(0); };

    std::vector<arma::uword> byCountThenScore(rows);
    std::iota(byCountThenScore.begin(), byCountThenScore.end(), arma::uword{0});
    std::stable_sort(byCountThenScore.begin(), byCountThenScore.end(), [&](arma::uword a, arma::uword b) {
        if (count(a) != count(b))
            return count(a) < count(b);
        return score(a) < score(b);
    });
    // Must come before the second sort: `score` reads the table by row, so from here on its
    // indices mean the new positions.
    table.reorderRows(byCountThenScore);

    std::vector<arma::uword> byScore(rows);
    std::iota(byScore.begin(), byScore.end(), arma::uword{0});
    std::stable_sort(byScore.begin(), byScore.end(),
                     [&](arma::uword a, arma::uword b) { return score(a) < score(b); });
    arma::mat rankVector(rows, 1);
    // Inverts the sorted order into a rank per row. Reordered rows with queues 3, 4 and 1 give
    // byScore = {2, 0, 1}, hence the ranks {2, 3, 1}.
    for (arma::uword place = 0; place < rows; ++place)
        rankVector(byScore[place]) = static_cast<double>(place + 1);
    if (order)
        *order = std::move(byCountThenScore);
    return rankVector;
}
