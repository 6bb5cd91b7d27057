/*
 * Follows the radio calculation from network to link metric: nodes become positions in metres and
 * attenuations, these a matrix of channel gains, and the gains signal-to-noise ratios and then
 * metrics. Closed formulas are compared bit for bit with EXPECT_EQ, so the order of operations in
 * the expected expressions matters; rounded reference values get a tolerance. The last test
 * repeats the matrix steps with several thread counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/channelmodel.h"
#include "engine/linkmetrics.h"
#include "engine/simulationinputs.h"
#include "engine/simulationparameters.h"
#include "model/buildingtype.h"
#include "model/network.h"
#include "model/worldposition.h"

namespace {

// Gain is a linear power ratio, loss its negative in decibels: a gain of 1e-13 is a loss of 130
// dB.
double lossDb(double gain)
{
    return -10 * std::log10(gain);
}

// Puts two nodes on the x axis, so the distance is exactly the given number of metres; entry (0,
// 1) is the gain between them.
arma::mat pairChannel(double metres, int typeA, int typeB, int band = kBand869MHz)
{
    const arma::mat positions = {{0.0, 0.0}, {metres, 0.0}};
    const arma::vec attenuations = {nodeAttenuation(typeA, band), nodeAttenuation(typeB, band)};
    const arma::vec types = {double(typeA), double(typeB)};
    return ComputeChannelMatrix(positions, attenuations, types);
}

} // namespace

TEST(SimulationParameters, PowersOfTenAreComputed)
{
    const SimulationParameters p = makeSimulationParameters(50000);
    // This is 10 to the power 0.3, thus 3 dB as a linear factor.
    EXPECT_EQ(p.snrGapLinear, 1.9952623149688795);
    // The library's pow, which may differ from other runtimes in the last place.
    EXPECT_EQ(p.maxTxPowerMw, std::pow(10.0, 2.7));
    EXPECT_NEAR(p.maxTxPowerMw, 501.18723362727224, 1e-12);
    EXPECT_EQ(p.bandwidthHz, 50000);
    EXPECT_TRUE(p.ratioOrder);
    EXPECT_FALSE(p.randomOrder);
    EXPECT_EQ(bandwidthForBand(kBand869MHz), 250000);
    EXPECT_EQ(bandwidthForBand(kBand169MHz), 50000);
}

TEST(SimulationInputs, AttenuationsFollowBandAndType)
{
    const int types[] = {0, 1, 2, 3, 4, 7};
    const double band869[] = {10, 20, 40, 0, 0, 0};
    const double band169[] = {14, 8, 14, 0, 0, 0};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(nodeAttenuation(types[k], kBand869MHz), band869[k]);
        EXPECT_EQ(nodeAttenuation(types[k], kBand169MHz), band169[k]);
    }
}

TEST(SimulationInputs, PositionsAreOffsetsFromNodeZeroAtTheMeanLatitude)
{
    CNetwork network;
    const double worlds[3][2] = {{136.0, 90.0}, {136.001, 90.0}, {136.0, 90.002}};
    const double lats[3] = {48.0, 48.2, 48.4};
    for (int i = 0; i < 3; ++i) {
        auto node = std::make_unique<CNetworkNode>();
        node->setWorldX(worlds[i][0]);
        node->setWorldY(worlds[i][1]);
        node->setLatitude(lats[i]);
        node->setBuildingType(i);
        node->setAggregation(i != 1);
        network.appendNode(std::move(node));
    }
    const SimulationInputs in = buildSimulationInputs(network);
    const double pi = 3.141592653589793;
    // The sum is grouped from left to right, because another order could change the last bit and
    // break the exact comparisons below.
    const double c = std::cos(((48.0 + 48.2) + 48.4) / 3 * pi / 180);
    EXPECT_EQ(in.nodePositions(0, 0), 0.0);
    EXPECT_EQ(in.nodePositions(0, 1), 0.0);
    // The factor 0.00390625 is 1/256. At the mean latitude of 48.2 degrees, 0.001 world units come
    // to about 104.3 m.
    EXPECT_EQ(in.nodePositions(1, 0), (136.001 - 136.0) * 2 * pi * 6378137 * c * 0.00390625);
    EXPECT_EQ(in.nodePositions(2, 1), (90.002 - 90.0) * 2 * pi * 6378137 * c * 0.00390625);
    EXPECT_EQ(in.nodeAttenuations(2), 40.0);
    EXPECT_EQ(in.nodeTypes(1), 1.0);
    // Nodes 0 and 2 are flagged, so the second entry is node index 2, not 1.
    EXPECT_EQ(in.aggregationIndices.n_elem, 2u);
    EXPECT_EQ(in.aggregationIndices(1), 2u);
    // The test sets no band; 250000 here and the attenuation of 40 above are the values for 869
    // MHz.
    EXPECT_EQ(in.bandwidthHz, 250000);
}

TEST(SimulationInputs, NodesAcrossTheAntimeridianAreNeighbours)
{
    CNetwork network;
    // The gap across the 180th meridian is 0.0005 + 0.0003 = 0.0008 degrees, about 85 m; a plain
    // difference of the longitudes would be almost 360 degrees.
    for (double longitude : {179.9995, -179.9997}) {
        auto node = std::make_unique<CNetworkNode>();
        const WorldPosition world = worldPositionOf(-17.0, longitude);
        node->setWorldX(world.x);
        node->setWorldY(world.y);
        node->setLatitude(-17.0);
        node->setLongitude(longitude);
        network.appendNode(std::move(node));
    }
    const SimulationInputs in = buildSimulationInputs(network);
    EXPECT_NEAR(in.nodePositions(1, 0), 0.0008 * 111319.49 * std::cos(17.0 * 3.141592653589793 / 180), 0.01);
    EXPECT_NEAR(in.nodePositions(1, 1), 0.0, 1e-6);
}

TEST(SimulationInputs, EmptyNetworkOrMissingNodeIsRefused)
{
    CNetwork network;
    EXPECT_THROW(buildSimulationInputs(network), std::runtime_error);
    network.appendNode(std::make_unique<CNetworkNode>());
    // The null entry follows a valid node, so a check of the first node alone would miss it.
    network.appendNode(nullptr);
    EXPECT_THROW(buildSimulationInputs(network), std::runtime_error);
}

TEST(ChannelModel, LossOfTypicalPairs)
{
    EXPECT_EQ(freeSpaceLossAt1m(), 20 * (std::log10(869000000.0) - std::log10(23873261.62866574)));
    EXPECT_NEAR(freeSpaceLossAt1m(), 31.222160378361803, 1e-12);
    struct Case {
        double metres;
        int a, b;
        double loss;
    } cases[] = {
        {100, BuildingOvergroundRoom, BuildingOvergroundRoom, 129.2222},
        {1000, BuildingRoofAntenna, BuildingRoofAntenna, 121.2222},
        {1000, BuildingRoofAntenna, BuildingExternalAntenna, 144.2222},
    };
    for (const Case& c : cases) {
        const arma::mat g = pairChannel(c.metres, c.a, c.b);
        EXPECT_NEAR(lossDb(g(0, 1)), c.loss, 1e-4) << c.metres << " m, types " << c.a << "/" << c.b;
        EXPECT_EQ(g(0, 1), g(1, 0));
        EXPECT_EQ(g(0, 0), 0.0);
    }
    // The same pair as the first case in linear form: 10 to the power -12.92222 is 1.1961e-13.
    EXPECT_NEAR(pairChannel(100, 0, 0)(0, 1), 1.1961e-13, 1e-17);
}

TEST(ChannelModel, CoincidentNodesAndSingleNode)
{
    // At distance zero the gain is infinite rather than an error; the metric of such a pair is
    // checked further down.
    EXPECT_TRUE(std::isinf(pairChannel(0, 0, 0)(0, 1)));
    const arma::mat one =
        ComputeChannelMatrix(arma::mat(1, 2, arma::fill::zeros), arma::vec{10.0}, arma::vec{0.0});
    ASSERT_EQ(one.n_elem, 1u);
    EXPECT_EQ(one(0, 0), 0.0);
}

TEST(LinkMetrics, MetricOfTypicalSignalToNoiseRatios)
{
    struct Case {
        double snr, metric, tolerance;
    } cases[] = {
        {6.5, 1.030950, 1e-6}, {6.0, 2.036941, 1e-6}, {5.5, 162.836, 1e-3},
        {10.0, 1.0, 0.0},      {20.0, 1.0, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(linkMetricFromSnr(c.snr), c.metric, c.tolerance) << c.snr << " dB";
    // InterpolateLinear returns the base-10 logarithm of the bit error rate, hence the power.
    EXPECT_NEAR(std::pow(10.0, InterpolateLinear(6.5)), 3e-5, 1e-12);
    // NaN must end up as no link, like a ratio that is too low.
    for (double snr : {4.8, 0.0, -30.0, -double(INFINITY), double(NAN)})
        EXPECT_TRUE(std::isinf(linkMetricFromSnr(snr))) << snr;
    EXPECT_EQ(linkMetricFromSnr(INFINITY), 1.0);
    // Beyond the table the bit error rate keeps falling along the last segment.
    EXPECT_LT(InterpolateLinear(12.0), std::log10(8e-31));
}

TEST(LinkMetrics, MatrixOfAHundredMetrePair)
{
    const arma::mat g = pairChannel(100, 0, 0);
    const SimulationParameters params = makeSimulationParameters(250000);
    EXPECT_NEAR(snrMatrixDb(g, params)(0, 1), 27.7984, 1e-4);
    const arma::mat m = ComputeLinkMetrics(g, params);
    // 27.8 dB lies well above the 10 dB at which the metric is already exactly 1.
    EXPECT_EQ(m(0, 1), 1.0);
    EXPECT_EQ(m(1, 0), 1.0);
    EXPECT_TRUE(std::isinf(m(0, 0)));
    // Infinite gain gives an infinite ratio and so the best metric.
    EXPECT_EQ(ComputeLinkMetrics(pairChannel(0, 0, 0), params)(0, 1), 1.0);
}

// Shared out over threads, the channel and the metrics keep every bit, whatever the split; a
// symmetric channel, worked out pair by pair, gives the entry-by-entry metrics too.
TEST(LinkMetrics, ThreadsAndSymmetryKeepTheBits)
{
    // A fixed seed keeps the positions the same from run to run.
    arma::arma_rng::set_seed(3);
    const arma::uword n = 150;
    const arma::mat positions = arma::randu(n, 2) * 2000.0;
    const arma::vec attenuations(n, arma::fill::value(10.0));
    const arma::vec types(n, arma::fill::zeros);
    const arma::mat g = ComputeChannelMatrix(positions, attenuations, types);
    const SimulationParameters params = makeSimulationParameters(250000);
    // Compares bytes, so even 0.0 and -0.0 count as different. The sizes are compared first, so
    // memcmp stays within both matrices.
    const auto sameBits = [](const arma::mat& a, const arma::mat& b) {
        return a.n_elem == b.n_elem && std::memcmp(a.memptr(), b.memptr(), a.n_elem * sizeof(double)) == 0;
    };
    arma::mat skewed = g;
    // Halving one direction means that a result copied from the mirrored entry would be wrong.
    skewed(3, 7) *= 0.5; // no longer symmetric
    for (const arma::mat& channel : {g, skewed}) {
        // The reference: each entry is converted on its own, without threads or use of symmetry.
        arma::mat literal = snrMatrixDb(channel, params);
        literal.transform([](double snr) { return linkMetricFromSnr(snr); });
        // 150 does not divide by 7, so uneven shares are covered as well.
        for (unsigned threads : {1u, 2u, 3u, 7u})
            EXPECT_TRUE(sameBits(ComputeLinkMetrics(channel, params, threads), literal)) << threads;
    }
    for (unsigned threads : {2u, 3u, 7u})
        EXPECT_TRUE(sameBits(ComputeChannelMatrix(positions, attenuations, types, threads), g)) << threads;
}
