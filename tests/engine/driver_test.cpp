/*
 * Checks the ranking of a results table and the driver that evaluates candidate sets of
 * aggregation nodes. The ranking tests use small hand-made tables holding just a node set and a
 * score per row. The driver tests build inputs from a generated town, run them with the reference
 * engine and look at the row order, the progress reports and what is left when candidates are
 * dropped. Rows leave the driver in evaluation order; sorting them is the separate step of
 * rankResults.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/driver.h"
#include "engine/minimalcut.h"
#include "engine/referenceengine.h"
#include "engine/run/callbacknotifier.h"
#include "engine/run/runcontext.h"
#include "engine/run/runsession.h"
#include "engine/towngenerator.h"
#include "model/network.h"

namespace {

ResultsTable tableOf(const std::vector<std::pair<std::vector<double>, double>>& rows)
{
    // Columns other than the two set below stay unfilled, so code tested with this table must not
    // depend on them.
    ResultsTable t(rows.size(), kResultsColumnCount);
    for (arma::uword r = 0; r < rows.size(); ++r) {
        t.set(r, ColumnApIndices, arma::rowvec(rows[r].first));
        t.set(r, ColumnFinalLongestQueue, arma::mat(1, 1, arma::fill::value(rows[r].second)));
    }
    return t;
}

SimulationInputs townInputs(int nodes, int flagged, int maxAgg = 1)
{
    TownLayout layout;
    layout.nodeCount = nodes;
    layout.flaggedCount = flagged;
    // The fixed seed gives repeated calls the same layout parameters.
    layout.seed = 3;
    auto network = generateTownNetwork(layout);
    // This has to come before the inputs are built, since they are made from the network as it
    // stands then.
    network->setMaxAggNodes(maxAgg);
    return buildSimulationInputs(*network);
}

} // namespace

TEST(Ranking, SmallerSetsFirstThenByScore)
{
    ResultsTable t = tableOf({{{4}, 3.0}, {{1}, -2.0}, {{7}, 1.0}});
    std::vector<arma::uword> order;
    // The table is sorted in place, and order gives the former row of each new one: scores 3, -2,
    // 1 become -2, 1, 3, which were rows 1, 2, 0.
    const arma::mat rank = rankResults(t, &order);
    EXPECT_EQ(order, (std::vector<arma::uword>{1, 2, 0}));
    EXPECT_EQ(t(0, ColumnApIndices)(0), 1.0);
    EXPECT_EQ(arma::conv_to<std::vector<double>>::from(rank), (std::vector<double>{1, 2, 3}));

    ResultsTable pairs =
        tableOf({{{1}, 2.0}, {{2}, 3.0}, {{3}, 4.0}, {{1, 2}, 5.0}, {{1, 3}, 0.5}, {{2, 3}, 6.0}});
    const arma::mat r2 = rankResults(pairs);
    EXPECT_EQ(pairs(3, ColumnApIndices)(1), 3.0); // the best pair leads the pairs
    // The rank counts over all sizes together: 0.5 is the lowest of the six scores, so the leading
    // pair has rank 1 although it stands in row 3, behind the single nodes.
    EXPECT_EQ(r2(3), 1.0);
    EXPECT_EQ(r2(0), 2.0);
    EXPECT_EQ(r2(5), 6.0);
    // Equal scores keep their order in both sorts.
    ResultsTable ties = tableOf({{{5}, 1.0}, {{6}, 1.0}});
    EXPECT_EQ(arma::conv_to<std::vector<double>>::from(rankResults(ties)), (std::vector<double>{1, 2}));
    EXPECT_EQ(ties(0, ColumnApIndices)(0), 5.0);
}

TEST(Driver, ProgressPerCandidateAndRowsInEvaluationOrder)
{
    const SimulationInputs in = townInputs(9, 3);
    std::vector<int> seen;
    CRunSession session;
    CCallbackRunNotifier notifier(session);
    notifier.onProgress = [&](int percent) { seen.push_back(percent); };
    CRunContext context(notifier, session);
    const SimulationOutcome out = RunSimulation(in, CReferenceEngine(), context);
    EXPECT_EQ(out.candidateCount, 3u);
    EXPECT_EQ(out.minimalCut, ComputeMinimalCut(*out.linkMetrics, goodLinkLimit));
    ASSERT_EQ(out.table.rowCount(), 3u);
    ASSERT_EQ(out.table.columnCount(), kResultsColumnCount);
    for (arma::uword r = 0; r < 3; ++r) {
        EXPECT_EQ(out.table(r, ColumnApIndices)(0), double(in.aggregationIndices(r)));
        // Every row holds the run's one metrics matrix, not a copy.
        EXPECT_EQ(&out.table(r, ColumnLinkMetrics), out.linkMetrics.get());
        EXPECT_LT(out.table(r, ColumnFinalLongestQueue)(0), queueLimit);
    }
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[0], 0);
    EXPECT_EQ(seen[1], 0);
    EXPECT_EQ(seen.back(), 100);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // One of three candidates done is 100 / 3, cut to 33; two are 66.
    EXPECT_NE(std::find(seen.begin(), seen.end(), 33), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), 66), seen.end());
}

TEST(Driver, PairsFollowSingleNodesAndOverloadedCandidatesAreDropped)
{
    SimulationInputs in = townInputs(8, 3, 2);
    CRunSession session;
    CCallbackRunNotifier notifier(session);
    CRunContext context(notifier, session);
    const SimulationOutcome out = RunSimulation(in, CReferenceEngine(), context);
    // Three flagged nodes give three single sets and three pairs.
    EXPECT_EQ(out.candidateCount, 6u);
    ASSERT_EQ(out.table.rowCount(), 6u);
    EXPECT_EQ(out.table(3, ColumnApIndices).n_elem, 2u);

    // Far more traffic than any link can carry: every queue grows beyond the limit.
    in.dataRate = 100000000;
    const SimulationOutcome overloaded = RunSimulation(in, CReferenceEngine(), context);
    // The count covers the evaluated candidates, so it stays at 6 although no row is kept.
    EXPECT_EQ(overloaded.candidateCount, 6u);
    EXPECT_EQ(overloaded.table.rowCount(), 0u);

    // The table says what held up the candidate set that came closest.
    ASSERT_TRUE(overloaded.table.noResultReason());
    const QueueDiagnosis& why = *overloaded.table.noResultReason();
    EXPECT_GE(why.finalLongestQueue, queueLimit);
    ASSERT_FALSE(why.candidate.empty());
    // Each node outside the candidate set has one flow link: of 8 nodes, a single aggregation node
    // leaves 7 links and a pair leaves 6.
    EXPECT_EQ(why.flowLinkCount, in.nodePositions.n_rows - why.candidate.size());
    EXPECT_GE(why.meanLinksPerSlot, 1.0);
    EXPECT_NE(std::find(why.candidate.begin(), why.candidate.end(), why.busiestAggregation),
              why.candidate.end());
    // At least one node's traffic, twice over as the slots plan it, reaches the busiest one.
    EXPECT_GE(why.aggregationArrivals, 2.0 * in.dataRate);
    EXPECT_GT(why.aggregationCapacity, 0.0);
    EXPECT_FALSE(out.table.noResultReason());
}
