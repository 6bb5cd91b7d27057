/*
 * Checks the evaluation of one candidate set, from the order in which links are scheduled to the
 * final queue length. The scheduling tests feed small vectors and links in by hand. The evaluation
 * tests place nodes on a line, derive gains and link metrics from the distances and pass both to
 * evaluateCandidate. The expected queue is computed again here slot by slot and compared exactly.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/channelmodel.h"
#include "engine/evaluation.h"
#include "engine/linkmetrics.h"
#include "engine/scheduling.h"
#include "testrun.h"

namespace {

const SimulationParameters kParams = makeSimulationParameters(250000);

struct Pair {
    arma::mat G;
    arma::mat metrics;
};

// Nodes on a line, the given distances from node 0, all in overground rooms.
Pair line(const std::vector<double>& metres)
{
    arma::mat positions(metres.size(), 2, arma::fill::zeros);
    for (size_t i = 0; i < metres.size(); ++i)
        positions(i, 0) = metres[i];
    const arma::vec att(metres.size(), arma::fill::value(10.0));
    const arma::vec types(metres.size(), arma::fill::zeros);
    Pair p;
    p.G = ComputeChannelMatrix(positions, att, types);
    p.metrics = ComputeLinkMetrics(p.G, kParams);
    return p;
}

} // namespace

TEST(Scheduling, OrderByRatioKeepsLinkOrderOnTies)
{
    const arma::vec t = {2, 2, 4, 1};
    // Equal vectors make every ratio 1, so the links must stay in index order.
    EXPECT_EQ(schedulingOrder(t, t, kParams), (std::vector<arma::uword>{0, 1, 2, 3}));
    const arma::vec a = {1, -3, 8, 0};
    // Ratios 0.5, -1.5, 2, 0: largest first; a zero arrival counts as the largest ratio.
    EXPECT_EQ(schedulingOrder(a, arma::vec{2, 2, 4, 0}, kParams), (std::vector<arma::uword>{3, 2, 0, 1}));
    SimulationParameters byBacklog = kParams;
    byBacklog.ratioOrder = false;
    // The first vector alone decides here: 8, 1, 0, -3 belong to links 2, 0, 3, 1.
    EXPECT_EQ(schedulingOrder(a, t, byBacklog), (std::vector<arma::uword>{2, 0, 3, 1}));
}

TEST(Scheduling, ANodeTakesPartInOneLinkPerSlot)
{
    const FlowLinks links = {{0, 1}, {1, 2}, {2, 3}, {3, 4}};
    const std::vector<arma::uword> order = {1, 0, 2, 3};
    // One entry per place in the order and one per node; the four links touch nodes 0 to 4. The
    // state carries over between the calls below.
    SlotSelectionState state{std::vector<int>(4, 0), std::vector<char>(5, 0)};
    TestRun run;
    EXPECT_EQ(nextSchedulableLink(state, order, links, run.context), 1u);
    // Links 0 and 2 share a node with link 1 and are passed over for this slot.
    EXPECT_EQ(nextSchedulableLink(state, order, links, run.context), 3u);
    // Entries follow the order, not the link numbers: places 0 and 3 hold the chosen links 1 and
    // 3, places 1 and 2 the skipped links 0 and 2.
    EXPECT_EQ(state.positionState, (std::vector<int>{1, -1, -1, 1}));
    EXPECT_EQ(nextSchedulableLink(state, order, links, run.context), std::nullopt);
}

TEST(Evaluation, QueueOfASingleLinkIsTheMeanOfTheLastElevenSlots)
{
    const Pair p = line({0, 100});
    TestRun run;
    const CandidateResult r = evaluateCandidate({2, 100, kParams, p.G, p.metrics}, {0}, run.context);
    EXPECT_EQ(denseLinkFlows(r.flows, 2)(0, 1), 100.0);
    EXPECT_TRUE(r.unreachable.empty());

    // The link is alone in every slot, at full power, without interference.
    const double n0 = noisePower(kParams.bandwidthHz);
    // The final comparison is exact, so this division must keep its form; p.G * power / n0 could
    // round differently.
    const double sir = kParams.maxTxPowerMw / (n0 / p.G(0, 1));
    const double served = linkRateFromSir(arma::vec{sir}, kParams)(0) * kParams.slotDuration;
    double backlog = 0.0;
    arma::vec maxima(100);
    for (int s = 0; s < 100; ++s) {
        // Two steps instead of one sum, again for equal rounding. The 200 is twice the node's
        // traffic of 100.
        backlog = backlog + 200.0;
        backlog = backlog - served;
        maxima(s) = backlog;
    }
    // Slots 89 to 99 inclusive are eleven values. The backlog is not held at zero, so a link that
    // serves more than 200 per slot ends below it.
    EXPECT_EQ(r.finalLongestQueue, arma::mean(maxima.subvec(89, 99)));
    EXPECT_LT(r.finalLongestQueue, 0.0);
}

TEST(Evaluation, NoLinksToScheduleGivesAnEmptyQueue)
{
    const Pair p = line({0, 100});
    TestRun run;
    const CandidateResult r = evaluateCandidate({2, 100, kParams, p.G, p.metrics}, {0, 1}, run.context);
    EXPECT_EQ(r.finalLongestQueue, 0.0);
    EXPECT_EQ(arma::accu(denseLinkFlows(r.flows, 2)), 0.0);
}

TEST(Evaluation, UnreachableNodeIsLeftOutAndReported)
{
    const Pair p = line({0, 100, 5000});
    TestRun run;
    const CandidateResult r = evaluateCandidate({3, 100, kParams, p.G, p.metrics}, {1}, run.context);
    EXPECT_EQ(r.unreachable, (std::vector<arma::uword>{2}));
    const arma::mat linkFlows = denseLinkFlows(r.flows, 3);
    // The row is the receiving node and the column the sender, so the empty column 2 means that
    // node 2 sends nothing.
    EXPECT_EQ(linkFlows(1, 0), 100.0);
    EXPECT_EQ(arma::accu(linkFlows.col(2)), 0.0);
    EXPECT_EQ(arma::accu(linkFlows.row(0)), 0.0);
}

TEST(Evaluation, SlotProgressAndCancel)
{
    const Pair p = line({0, 100, 180});
    TestRun run;
    // The third of four candidates.
    run.context.setSpan({50, 4});
    std::vector<int> seen;
    run.notifier.onProgress = [&](int percent) {
        seen.push_back(percent);
        if (seen.size() == 40)
            run.session.requestCancelSimulation();
    };
    EXPECT_THROW(evaluateCandidate({3, 100, kParams, p.G, p.metrics}, {0}, run.context), std::runtime_error);
    // The request comes in the 40th report, and no further report may follow it.
    ASSERT_EQ(seen.size(), 40u);
    EXPECT_EQ(seen[0], 50); // 50 + 1 * 100 / 400
    EXPECT_EQ(seen[3], 51);
    // 50 + 40 * 100 / 400 = 60.
    EXPECT_EQ(seen[39], 60);
}
