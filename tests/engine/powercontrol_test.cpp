/*
 * Checks the link rate model and the power control that balances links sharing a slot. Each test
 * sets gains by hand, builds an interference system from one link, extends it where a second link
 * joins, and has balancePowers return the powers and lambda. Lambda is the required SIR divided by
 * the reached one, so a value below 1 means margin. The expected values follow from the gains and
 * the noise power.
 */
#include <gtest/gtest.h>

#include "engine/powercontrol.h"
#include "testrun.h"

namespace {

const SimulationParameters kParams = makeSimulationParameters(250000);
// Shared by the tests that run to the end; a test that cancels needs its own TestRun.
TestRun quiet;

} // namespace

TEST(RateModel, RateAndRequiredSirAreInverse)
{
    EXPECT_EQ(linkRateFromSir(arma::vec{0.0}, kParams)(0), 0.0);
    // At a SIR equal to the gap the rate is half of the 250000 given above.
    EXPECT_NEAR(linkRateFromSir(arma::vec{kParams.snrGapLinear}, kParams)(0), 125000.0, 1e-9);
    const arma::vec sir = {0.001, 0.5, 3.0, 1000.0};
    const arma::vec back = requiredSir(linkRateFromSir(sir, kParams), kParams);
    for (arma::uword k = 0; k < sir.n_elem; ++k)
        EXPECT_NEAR(back(k), sir(k), 1e-12 * sir(k));
    // A tolerance of 0.0 demands exact equality.
    EXPECT_NEAR(noisePower(250000), std::pow(10.0, (10 * std::log10(250000.0) - 174) / 10), 0.0);
}

TEST(PowerControl, SingleLink)
{
    arma::mat G(2, 2, arma::fill::zeros);
    G(0, 1) = G(1, 0) = 1e-12;
    const double n0 = noisePower(kParams.bandwidthHz);
    const InterferenceSystem system = singleLinkSystem(G, {0, 1}, n0);
    const auto [p, lambda] = balancePowers(1, arma::vec{2.0}, system, kParams, quiet.context);
    // Without interference the SIR at full power is maxTxPowerMw * 1e-12 / n0, and lambda is the
    // required 2.0 divided by that.
    EXPECT_NEAR(lambda, 2.0 * n0 / (kParams.maxTxPowerMw * 1e-12), 1e-15);
    EXPECT_NEAR(p(0), kParams.maxTxPowerMw, 1e-9);
}

TEST(PowerControl, TwoLinksWithoutMutualGainShareTheMargin)
{
    arma::mat G(4, 4, arma::fill::zeros);
    G(0, 1) = 1e-12;
    G(2, 3) = 4e-12;
    const double n0 = noisePower(kParams.bandwidthHz);
    const std::vector<SlotLink> first = {{0, 1}};
    const InterferenceSystem system =
        extendInterferenceSystem(singleLinkSystem(G, first[0], n0), first, {2, 3}, G, n0);
    ASSERT_EQ(system.V.n_rows, 2u);
    EXPECT_EQ(system.V(0, 1), 0.0);
    // The noise term is divided by the link's own gain, so four times the gain leaves a quarter of
    // it.
    EXPECT_EQ(system.z(1).real(), n0 / 4e-12);
    const auto [p, lambda] = balancePowers(2, arma::vec{1.0, 1.0}, system, kParams, quiet.context);
    const double single0 = n0 / (kParams.maxTxPowerMw * 1e-12);
    // The weaker link sets lambda: it already sends at full power, so the pair does no better than
    // that link alone.
    EXPECT_NEAR(lambda, single0, 1e-12 * single0);
    EXPECT_NEAR(p(0), kParams.maxTxPowerMw, 1e-9);
    // The second link gets the power that gives it the same margin: a quarter.
    EXPECT_NEAR(p(1), kParams.maxTxPowerMw / 4, 1e-9);
}

TEST(PowerControl, InterferenceEntersTheSystem)
{
    arma::mat G(4, 4, arma::fill::zeros);
    G(0, 1) = 1e-10;
    G(2, 3) = 1e-10;
    G(0, 3) = 1e-12;
    G(2, 1) = 2e-12;
    const double n0 = noisePower(kParams.bandwidthHz);
    const std::vector<SlotLink> first = {{0, 1}};
    const InterferenceSystem system =
        extendInterferenceSystem(singleLinkSystem(G, first[0], n0), first, {2, 3}, G, n0);
    // Link 0 receives at node 0 and hears node 3, the sender of link 1: G(0, 3) / G(0, 1) = 0.01.
    // The other direction gives 0.02.
    EXPECT_DOUBLE_EQ(system.V(0, 1).real(), 1e-12 / 1e-10);
    EXPECT_DOUBLE_EQ(system.V(1, 0).real(), 2e-12 / 1e-10);
    // Every link reaches gamma / lambda with the balanced powers.
    const arma::vec gamma = {5.0, 5.0};
    const auto [p, lambda] = balancePowers(2, gamma, system, kParams, quiet.context);
    // The SIR is worked out again from V and z, so the check does not rely on lambda alone.
    const arma::vec sir = p / arma::real(system.V * p + system.z);
    EXPECT_NEAR(sir(0), gamma(0) / lambda, 1e-9 * sir(0));
    EXPECT_NEAR(sir(1), gamma(1) / lambda, 1e-9 * sir(1));
    EXPECT_LE(p.max(), kParams.maxTxPowerMw * (1 + 1e-12));
}

TEST(PowerControl, CancelStopsTheBalancing)
{
    arma::mat G(2, 2, arma::fill::zeros);
    G(0, 1) = 1e-12;
    TestRun cancelled;
    // The request is already there when the balancing starts, so the call must throw instead of
    // returning powers.
    cancelled.session.requestCancelSimulation();
    EXPECT_THROW(
        balancePowers(1, arma::vec{1.0}, singleLinkSystem(G, {0, 1}, 1e-14), kParams, cancelled.context),
        std::runtime_error);
}
