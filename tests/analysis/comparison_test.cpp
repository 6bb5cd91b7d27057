#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "analysis/comparison.h"
#include "analysis/digenerator.h"
#include "analysis/modelmetrics.h"
#include "engine/simulationinputs.h"
#include "engine/towngenerator.h"
#include "model/network.h"

namespace {

const double kInf = std::numeric_limits<double>::infinity();

std::unique_ptr<CNetwork> networkWithSerials(std::initializer_list<int> serials)
{
    auto network = std::make_unique<CNetwork>();
    for (int serial : serials) {
        auto node = std::make_unique<CNetworkNode>();
        node->setSerialNumber(serial);
        node->setNetwork(network.get());
        network->appendNode(std::move(node));
    }
    return network;
}

// Seven devices: an aggregation node (11), a chain 12 -> 11 and 13 -> 12, a line with an unknown
// parent (14), a device naming itself (15), two devices naming each other (16, 17).
constexpr const char* kFixture = "11;0;\n"
                                 "12;11;11/140;13/200;99/300;11/128;\n"
                                 "13;11;11/128;\n"
                                 "13;12;12/256;14/128;\n"
                                 "14;77;11/128;\n"
                                 "15;15;\n"
                                 "16;17;\n"
                                 "17;16;\n";

arma::mat fixturePredictions()
{
    arma::mat p(7, 7, arma::fill::value(kInf));
    const auto set = [&](arma::uword i, arma::uword k, double m) { p(i, k) = p(k, i) = m; };
    set(0, 1, 1.0);
    set(1, 2, 3.125);
    set(0, 2, 3.0); // the model hears a pair whose devices say they do not
    set(0, 3, 1.0); // 14 has no line of its own: nothing is known of this pair
    return p;
}

// The least total metric from each node to the nearest aggregation node (Bellman-Ford).
std::vector<double> routeCosts(const arma::mat& metrics, const arma::urowvec& aggregation)
{
    std::vector<double> cost(metrics.n_rows, kInf);
    for (arma::uword a : aggregation)
        cost[a] = 0;
    for (arma::uword round = 0; round < metrics.n_rows; ++round)
        for (arma::uword i = 0; i < metrics.n_rows; ++i)
            for (arma::uword j = 0; j < metrics.n_rows; ++j)
                cost[i] = std::min(cost[i], metrics(i, j) + cost[j]);
    return cost;
}

} // namespace

TEST(DIMeasurements, DevicesAsTheirLastLineDescribesThem)
{
    const auto network = networkWithSerials({11, 12, 13, 14, 15, 16, 17});
    const DIMeasurements di = measureDI(kFixture, *network);
    EXPECT_EQ(di.unknownSerials, (std::vector<std::int32_t>{77, 99}));
    EXPECT_EQ(di.devicesMatched(), 6);
    EXPECT_EQ(di.longestList, 4u);
    EXPECT_TRUE(di.devices[0].aggregation);
    EXPECT_FALSE(di.devices[3].hasLine); // its parent is unknown
    EXPECT_FALSE(di.devices[4].aggregation);
    EXPECT_EQ(di.devices[4].parent, -1);
    EXPECT_EQ(di.devices[2].parent, 1);
    ASSERT_EQ(di.devices[1].heard.size(), 2u); // 99 is unknown, 11 is reported twice
    EXPECT_EQ(di.devices[1].heard[0].node, 0);
    EXPECT_EQ(di.devices[1].heard[0].metric, 128);
    EXPECT_EQ(di.devices[1].heard[1].value(), 200 / 128.0);
    // Only the short list of a device that is no aggregation node tells who it does not hear.
    EXPECT_TRUE(di.silenceMeansUnheard(0, 2));
    EXPECT_FALSE(di.silenceMeansUnheard(0, 3));
}

TEST(Comparison, LinksReportedAndPredictedSideBySide)
{
    const auto network = networkWithSerials({11, 12, 13, 14, 15, 16, 17});
    const LinkComparison links = compareLinks(measureDI(kFixture, *network), fixturePredictions());
    ASSERT_EQ(links.reported(), 4);
    const LinkComparisonItem expected[] = {
        {1, 0, 1.0, 1.0}, {1, 2, 3.125, 200 / 128.0}, {2, 1, 3.125, 2.0}, {2, 3, kInf, 1.0}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(links.items[k].from, expected[k].from) << k;
        EXPECT_EQ(links.items[k].to, expected[k].to) << k;
        EXPECT_EQ(links.items[k].predicted, expected[k].predicted) << k;
        EXPECT_EQ(links.items[k].measured, expected[k].measured) << k;
    }
    EXPECT_EQ(links.bothUsable, 3);
    EXPECT_EQ(links.onlyMeasured, 1);
    EXPECT_EQ(links.onlyPredicted, 1);
    // |log2| of 1, 2 and 1.5625.
    EXPECT_DOUBLE_EQ(links.medianAbsLog2Ratio, std::log2(1.5625));
    EXPECT_DOUBLE_EQ(links.p90AbsLog2Ratio, std::log2(1.5625) + 0.8 * (1 - std::log2(1.5625)));
    // Known: the three reported pairs and the thirteen silent pairs among devices 0, 1, 2, 4, 5, 6.
    EXPECT_EQ(links.pairsKnown, 16);
    EXPECT_EQ(links.pairsAgreeing, 14);
    EXPECT_DOUBLE_EQ(links.agreement(), 14.0 / 16);
}

TEST(Comparison, RoutesOfThePlanBesideTheParentsOfTheFile)
{
    const auto network = networkWithSerials({11, 12, 13, 14, 15, 16, 17});
    const DIMeasurements di = measureDI(kFixture, *network);
    const std::vector<NodeRoute> real = realRoutes(di);
    const int parents[] = {-1, 0, 1, -1, -1, 6, 5};
    const int hops[] = {0, 1, 2, -1, -1, -1, -1}; // 14 has no line; 15, 16 and 17 reach no aggregation node
    for (int d = 0; d < 7; ++d) {
        EXPECT_EQ(real[d].parent, parents[d]) << d;
        EXPECT_EQ(real[d].hops, hops[d]) << d;
    }
    const std::vector<NodeRoute> planned = {{-1, 0}, {0, 1}, {0, 1}, {0, 1}, {-1, -1}, {6, -1}, {5, -1}};
    const RouteComparison routes = compareRoutes(di, planned);
    EXPECT_EQ(routes.compared, 6);
    EXPECT_EQ(routes.sameParent, 5);
    EXPECT_EQ(routes.sameHops, 5);
    ASSERT_EQ(routes.differing.size(), 1u);
    EXPECT_EQ(routes.differing[0].node, 2);
    EXPECT_EQ(routes.differing[0].planned.parent, 0);
    EXPECT_EQ(routes.differing[0].real.hops, 2);
}

TEST(PlannedRoutes, ParentsHopsAndNodesWithoutRoute)
{
    // 0 - 1 - 2 in a line, 1 - 3 worse than 1 - 2 - 3, node 4 alone; aggregation node 0.
    arma::mat m(5, 5, arma::fill::value(kInf));
    const auto set = [&](arma::uword i, arma::uword k, double v) { m(i, k) = m(k, i) = v; };
    set(0, 1, 1.0);
    set(1, 2, 1.0);
    set(2, 3, 1.0);
    set(1, 3, 2.5);
    const std::vector<NodeRoute> routes = plannedRoutes(m, arma::urowvec{0});
    const int parents[] = {-1, 0, 1, 2, -1};
    const int hops[] = {0, 1, 2, 3, -1};
    for (int d = 0; d < 5; ++d) {
        EXPECT_EQ(routes[d].parent, parents[d]) << d;
        EXPECT_EQ(routes[d].hops, hops[d]) << d;
    }
}

// The file a network writes that runs as planned: every device has its planned parent, the
// planned routes are routes of least metric, and no link is reported that the model does not
// predict.
TEST(Comparison, AFileMadeFromThePlanAgreesWithIt)
{
    TownLayout layout;
    layout.nodeCount = 80;
    layout.flaggedCount = 4;
    layout.seed = 9;
    auto network = generateTownNetwork(layout);
    for (int i = 0; i < network->nodeCount(); ++i) // serials unlike the node indices
        network->node(i)->setSerialNumber(5000 - 37 * i);
    const arma::mat metrics = modelLinkMetrics(*network, nominalChannelParameters(network->frequencyBand()));
    const arma::urowvec aggregation = aggregationNodeIndices(*network);
    const std::vector<NodeRoute> planned = plannedRoutes(metrics, aggregation);

    const std::vector<double> cost = routeCosts(metrics, aggregation);
    for (int d = 0; d < network->nodeCount(); ++d) {
        const NodeRoute& r = planned[d];
        if (r.parent >= 0)
            EXPECT_DOUBLE_EQ(metrics(d, r.parent) + cost[r.parent], cost[d]) << d;
        else
            EXPECT_EQ(cost[d], r.hops == 0 ? 0.0 : kInf) << d;
    }

    const DIMeasurements di = measureDI(generateDIText(*network, metrics, aggregation), *network);
    EXPECT_TRUE(di.unknownSerials.empty());
    const RouteComparison routes = compareRoutes(di, planned);
    EXPECT_EQ(routes.compared, network->nodeCount());
    EXPECT_EQ(routes.sameParent, routes.compared);
    EXPECT_EQ(routes.sameHops, routes.compared);
    EXPECT_TRUE(routes.differing.empty());
    const LinkComparison links = compareLinks(di, metrics);
    EXPECT_EQ(links.onlyMeasured, 0);
    EXPECT_EQ(links.onlyPredicted, 0);
    EXPECT_EQ(links.bothUsable, links.reported());
    EXPECT_EQ(links.agreement(), 1.0);
    EXPECT_LT(links.p90AbsLog2Ratio, 0.01); // the metrics as the file rounds them
}

TEST(Comparison, QuantilesBetweenTheNearestRanks)
{
    struct Case {
        std::vector<double> values;
        double q;
        double expected;
    };
    const Case cases[] = {{{3}, 0.5, 3},      {{4, 1, 2, 3}, 0.5, 2.5}, {{5, 1, 3}, 0.5, 3},
                          {{1, 2}, 0.9, 1.9}, {{7, 1}, 0, 1},           {{7, 1}, 1, 7}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(quantile(c.values, c.q), c.expected);
    EXPECT_TRUE(std::isnan(quantile({}, 0.5)));
}
