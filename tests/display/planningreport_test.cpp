/*
 * Checks the routes and the planning report built from a network, with and without simulation
 * results. chainMetrics() gives a five-node matrix small enough to follow by hand; the route test
 * compares every node with it, and the refusal test uses it as a table of the wrong size. The
 * networks come from a generator with fixed seeds, or are built from a single node.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "display/planningreport.h"
#include "engine/towngenerator.h"
#include "model/network.h"

namespace {

// An infinite metric means that there is no link.
constexpr double kNone = std::numeric_limits<double>::infinity();

// A chain 0 - 1 - 2 - 3 of good links, a shortcut 0 - 2 that costs more than going through 1, and
// node 4 on its own.
arma::mat chainMetrics()
{
    // Starts with no links at all, so node 4, which is never linked, stays unreachable.
    arma::mat m(5, 5, arma::fill::value(kNone));
    // Writes both directions, which keeps the matrix symmetric.
    const auto link = [&](arma::uword a, arma::uword b, double q) { m(a, b) = m(b, a) = q; };
    link(0, 1, 1.0);
    link(1, 2, 1.0);
    link(2, 3, 1.2);
    link(0, 2, 2.5);
    return m;
}

} // namespace

TEST(PlanningReport, RoutesGiveEveryNodesNextHopAggregationNodeAndHops)
{
    struct Case {
        std::vector<int> candidate;
        std::vector<CPlanningReport::Route> expected; // node, parent, aggregation, hops
    };
    // From node 0, node 2 is reached through 1 at cost 2.0, not directly at 2.5. Parent -1 marks
    // an aggregation node or an unreachable one; the latter also has aggregation -1. With both 0
    // and 3, node 2 goes to 3 because 1.2 is less than 2.0.
    const Case cases[] = {
        {{0}, {{0, -1, 0, 0}, {1, 0, 0, 1}, {2, 1, 0, 2}, {3, 2, 0, 3}, {4, -1, -1, 0}}},
        {{3}, {{0, 1, 3, 3}, {1, 2, 3, 2}, {2, 3, 3, 1}, {3, -1, 3, 0}, {4, -1, -1, 0}}},
        // Each node goes to the nearer of two aggregation nodes.
        {{0, 3}, {{0, -1, 0, 0}, {1, 0, 0, 1}, {2, 3, 3, 1}, {3, -1, 3, 0}, {4, -1, -1, 0}}},
    };
    for (const Case& c : cases) {
        const auto routes = reportRoutes(chainMetrics(), c.candidate);
        ASSERT_EQ(routes.size(), c.expected.size());
        for (size_t i = 0; i < routes.size(); ++i) {
            SCOPED_TRACE("node " + std::to_string(i) + " to " + std::to_string(c.candidate.front()));
            EXPECT_EQ(routes[i].node, c.expected[i].node);
            EXPECT_EQ(routes[i].parent, c.expected[i].parent);
            EXPECT_EQ(routes[i].aggregation, c.expected[i].aggregation);
            EXPECT_EQ(routes[i].hops, c.expected[i].hops);
        }
    }
}

TEST(PlanningReport, ResultsOfAnotherNetworkOrAMissingRowAreRefused)
{
    const auto network = generateTownNetwork({.nodeCount = 6, .flaggedCount = 1, .seed = 3});
    ResultsTable table(1, kResultsColumnCount);
    table.set(0, ColumnApIndices, arma::mat{0.0});
    table.set(0, ColumnLinkMetrics, chainMetrics()); // five nodes, not six
    table.set(0, ColumnLinkFlows, arma::zeros(5, 5));
    table.set(0, ColumnFinalLongestQueue, arma::mat{1.0});
    const arma::mat rank{1.0};
    EXPECT_THROW(BuildPlanningReport(*network, {}, ReportResults{table, rank, 0, "x.rfr"}),
                 std::invalid_argument);

    // The sizes now fit, so the only thing left to refuse is row 1 of a table with one row.
    table.set(0, ColumnLinkMetrics, arma::mat(6, 6, arma::fill::value(1.0)));
    table.set(0, ColumnLinkFlows, arma::zeros(6, 6));
    EXPECT_THROW(BuildPlanningReport(*network, {}, ReportResults{table, rank, 1, "x.rfr"}),
                 std::invalid_argument);
    // Six nodes have the indices 0 to 5, so 6 is just past the end.
    table.set(0, ColumnApIndices, arma::mat{6.0});
    EXPECT_THROW(BuildPlanningReport(*network, {}, ReportResults{table, rank, 0, "x.rfr"}),
                 std::invalid_argument);

    // With a valid index the same table is accepted, which shows that the refusals came from the
    // faults set up above.
    table.set(0, ColumnApIndices, arma::mat{2.0});
    const CPlanningReport report = BuildPlanningReport(*network, {}, ReportResults{table, rank, 0, "x.rfr"});
    ASSERT_TRUE(report.chosen.has_value());
    EXPECT_EQ(report.chosen->aggregationNodes, std::vector<int>{2});
    EXPECT_TRUE(report.chosen->unreachable.empty());
    ASSERT_EQ(report.results.size(), 1u);
    EXPECT_EQ(report.results[0].rank, 1);
}

TEST(PlanningReport, WithoutResultsTheRobustnessComesFromTheNetworkItself)
{
    const auto network = generateTownNetwork({.nodeCount = 30, .flaggedCount = 2, .seed = 5});
    CPlanningReport::Facts facts;
    facts.projectFile = "p.rfp";
    const CPlanningReport report = BuildPlanningReport(*network, facts, std::nullopt);
    EXPECT_EQ(report.facts.projectFile, "p.rfp");
    EXPECT_FALSE(report.hasResults);
    EXPECT_FALSE(report.chosen.has_value());
    EXPECT_EQ(report.nodes.size(), 30u);
    ASSERT_TRUE(report.robustness.has_value());
    EXPECT_EQ(report.robustness->minimalCutSize, report.robustness->cutEdges.size());

    CNetwork single;
    // One node leaves nothing to cut: the report is still built, but without a robustness part.
    single.appendNode(std::make_unique<CNetworkNode>());
    EXPECT_FALSE(BuildPlanningReport(single, {}, std::nullopt).robustness.has_value());
}
