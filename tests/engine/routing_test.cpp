#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "engine/fast/fastrouting.h"
#include "engine/flows.h"
#include "engine/routing.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

arma::mat noLinks(arma::uword n)
{
    return arma::mat(n, n, arma::fill::value(kInf));
}

void link(arma::mat& m, arma::uword a, arma::uword b, double metric)
{
    m(a, b) = m(b, a) = metric;
}

arma::mat flowsFor(const arma::mat& metrics, const arma::urowvec& candidate, double rate)
{
    const arma::uword n = metrics.n_rows;
    const arma::umat p = buildRoutingMatrix(extendLinkMetrics(metrics, candidate));
    return computeLinkFlows(buildE2eTraffic(n, rate, unreachableNodes(metrics, candidate)), p);
}

} // namespace

TEST(Routing, ExtendedMetricsJoinTheVirtualSink)
{
    arma::mat m = noLinks(3);
    link(m, 0, 1, 1.5);
    const arma::mat ext = extendLinkMetrics(m, {2});
    ASSERT_EQ(ext.n_rows, 4u);
    EXPECT_EQ(ext(0, 1), 1.5);
    EXPECT_EQ(ext(2, 3), 0.0);
    EXPECT_EQ(ext(3, 2), 0.0);
    EXPECT_TRUE(std::isinf(ext(3, 0)));
    EXPECT_TRUE(std::isinf(ext(3, 3)));
}

TEST(Routing, RoutesEndAtTheNearestAggregationNodeAndTiesKeepTheLowerIndex)
{
    // 0 is the aggregation node; 3 reaches it through 1 or 2 at equal cost.
    arma::mat m = noLinks(4);
    link(m, 0, 1, 1.0);
    link(m, 0, 2, 1.0);
    link(m, 1, 3, 1.0);
    link(m, 2, 3, 1.0);
    const arma::umat p = buildRoutingMatrix(extendLinkMetrics(m, {0}));
    EXPECT_EQ(p(4, 0), 4u);
    EXPECT_EQ(p(0, 4), 0u);
    EXPECT_EQ(p(4, 1), 0u);
    EXPECT_EQ(p(4, 3), 1u);

    // Every node an aggregation node: all hang directly off the sink.
    const arma::umat all = buildRoutingMatrix(extendLinkMetrics(m, {0, 1, 2, 3}));
    for (arma::uword i = 0; i < 4; ++i)
        EXPECT_EQ(all(4, i), 4u);
}

TEST(Flows, TwoNodesAndAChain)
{
    arma::mat two = noLinks(2);
    link(two, 0, 1, 1.0);
    const arma::mat f2 = flowsFor(two, {0}, 100);
    EXPECT_EQ(f2(2, 0), 200.0);
    EXPECT_EQ(f2(0, 1), 100.0);
    EXPECT_EQ(arma::accu(f2.submat(0, 0, 1, 1) != 0.0), 1u);

    arma::mat chain = noLinks(3);
    link(chain, 0, 1, 1.0);
    link(chain, 1, 2, 1.0);
    const arma::mat f3 = flowsFor(chain, {0}, 100);
    EXPECT_EQ(f3(0, 1), 200.0);
    EXPECT_EQ(f3(1, 2), 100.0);
    const FlowLinks links = flowLinksOf(f3.submat(0, 0, 2, 2));
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].tx, 0u);
    EXPECT_EQ(links[1].rx, 2u);
}

TEST(Flows, NodesWithoutRouteCarryNoTrafficAndAreReported)
{
    // 3 and 4 hear each other but nobody else; node 0 is not an aggregation node.
    arma::mat m = noLinks(5);
    link(m, 0, 1, 1.0);
    link(m, 1, 2, 1.0);
    link(m, 3, 4, 1.0);
    link(m, 0, 3, 3.0);
    m(3, 0) = kInf; // one-way: 3 can be heard by 0 but the route runs 0 -> 3 only
    EXPECT_EQ(unreachableNodes(m, {2}), (std::vector<arma::uword>{}));
    m(0, 3) = kInf;
    EXPECT_EQ(unreachableNodes(m, {2}), (std::vector<arma::uword>{3, 4}));
    const arma::mat f = flowsFor(m, {2}, 100);
    EXPECT_EQ(f(2, 1), 200.0);
    EXPECT_EQ(f(1, 0), 100.0);
    EXPECT_EQ(f(0, 3), 0.0);
    EXPECT_EQ(f(3, 4), 0.0);
    EXPECT_EQ(f(5, 2), 300.0); // sink to aggregation node: nodes 0, 1 and 2 only
}

// The shared pass gives every candidate the predecessors of its own extended pass, for any number
// of threads and around the block size of the pass. Metrics from a few values make many routes tie.
TEST(Routing, SharedPassGivesTheExtendedPassPredecessors)
{
    std::mt19937 gen(5);
    const double values[] = {1.0, 1.0, 2.0, 0.5, 3.0, kInf, kInf, kInf};
    int compared = 0;
    for (arma::uword n : {1u, 2u, 15u, 16u, 17u, 33u, 70u, 150u}) {
        arma::mat metrics(n, n);
        for (double& m : metrics)
            m = values[gen() % std::size(values)];
        std::vector<arma::urowvec> candidates = {{0}, {n - 1}, {0, n / 2}};
        for (unsigned threads : {1u, 3u, 8u}) {
            const auto routes = routeFromSink(metrics, candidates, threads);
            ASSERT_TRUE(routes);
            for (std::size_t c = 0; c < candidates.size(); ++c) {
                const arma::umat full = buildRoutingMatrix(extendLinkMetrics(metrics, candidates[c]));
                const SinkRoutes expected = full.submat(n, 0, n, n - 1);
                EXPECT_TRUE(arma::all(expected == (*routes)[c]))
                    << "n=" << n << " threads=" << threads << " c=" << c;
                ++compared;
            }
        }
    }
    RecordProperty("comparedCandidates", compared);
}

// The flows worked out from the sink row alone are the whole matrix's flows, entry for entry and
// in the same link order, also with nodes that no route reaches.
TEST(Routing, SinkRowFlowsAreTheFlowsOfTheWholeMatrix)
{
    std::mt19937 gen(9);
    const double values[] = {1.0, 2.0, 0.5, kInf, kInf, kInf, kInf};
    for (arma::uword n : {2u, 7u, 40u}) {
        arma::mat metrics(n, n);
        for (double& m : metrics)
            m = values[gen() % std::size(values)];
        for (const arma::urowvec& candidate : {arma::urowvec{0}, arma::urowvec{n - 1, 1}}) {
            const arma::umat p = buildRoutingMatrix(extendLinkMetrics(metrics, candidate));
            const std::vector<arma::uword> unreachable = unreachableNodes(metrics, candidate);
            const arma::mat whole = flowsFor(metrics, candidate, 0.1).submat(0, 0, n - 1, n - 1);
            const LinkFlowList list = sinkLinkFlows(p.submat(n, 0, n, n - 1), 0.1, unreachable);
            EXPECT_TRUE(arma::approx_equal(denseLinkFlows(list, n), whole, "absdiff", 0.0)) << "n=" << n;
            const LinkFlowList expected = linkFlowListOf(whole);
            ASSERT_EQ(list.links.size(), expected.links.size());
            for (std::size_t l = 0; l < list.links.size(); ++l) {
                EXPECT_EQ(list.links[l].tx, expected.links[l].tx);
                EXPECT_EQ(list.links[l].rx, expected.links[l].rx);
            }
        }
    }
}
