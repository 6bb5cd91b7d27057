/*
 * Checks how a record of channel parameters reaches the channel matrix, first through the loss
 * between two nodes and then through whole simulation runs. The run test goes from a generated
 * network through the simulation inputs to the matrix the outcome reports. Matrices are compared
 * bitwise, so a change that merely shifts rounding fails too. Losses in decibels get a tolerance,
 * because their expected values are rounded to four decimals.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/channelmodel.h"
#include "engine/driver.h"
#include "engine/referenceengine.h"
#include "engine/run/callbacknotifier.h"
#include "engine/run/runcontext.h"
#include "engine/run/runsession.h"
#include "engine/simulationinputs.h"
#include "engine/towngenerator.h"
#include "model/network.h"

namespace {

bool sameBits(const arma::mat& a, const arma::mat& b)
{
    // The sizes are compared first, so memcmp reads equally many elements from both. Bytes are
    // stricter than ==: 0.0 and -0.0 differ, while NaNs with the same bits match.
    return a.n_rows == b.n_rows && a.n_cols == b.n_cols
           && std::memcmp(a.memptr(), b.memptr(), a.n_elem * sizeof(double)) == 0;
}

double lossDb(const ChannelParameters& channel, double metres, int typeA, int typeB)
{
    const arma::mat positions = {{0.0, 0.0}, {metres, 0.0}};
    const arma::vec attenuations = {buildingAttenuation(channel, typeA), buildingAttenuation(channel, typeB)};
    const arma::vec types = {double(typeA), double(typeB)};
    // Element (0, 1) is a linear gain, so the minus sign makes the loss positive: a gain of 1e-12
    // gives 120 dB.
    return -10
           * std::log10(
               ComputeChannelMatrix(positions, attenuations, types, 1, channel.pathLossExponent)(0, 1));
}

} // namespace

TEST(ChannelParameters, NominalRecordIsTheBandsTable)
{
    EXPECT_EQ(nominalChannelParameters(kBand869MHz).buildingAttenuationDb,
              (std::array<double, kBuildingTypeCount>{10, 20, 40, 0, 0}));
    EXPECT_EQ(nominalChannelParameters(kBand169MHz).buildingAttenuationDb,
              (std::array<double, kBuildingTypeCount>{14, 8, 14, 0, 0}));
    EXPECT_EQ(nominalChannelParameters(kBand869MHz).pathLossExponent, 3.5);
    EXPECT_EQ(buildingAttenuation(nominalChannelParameters(kBand869MHz), 7), 0.0);
}

// A calibration changes the attenuation of its building types and the exponent of the pairs that
// are not both roof antennas; the roof pairs keep exponent 3 and no extra loss.
TEST(ChannelParameters, ChangedParametersChangeTheirPartOfTheLoss)
{
    const ChannelParameters nominal = nominalChannelParameters(kBand869MHz);
    ChannelParameters changed = nominal;
    changed.buildingAttenuationDb[BuildingOvergroundRoom] = 16;
    changed.buildingAttenuationDb[BuildingRoofAntenna] = 2;
    changed.pathLossExponent = 3.3;
    // 31.2222 + 35 * log10(100) + 8 + two attenuations of 10 make 129.2222.
    EXPECT_NEAR(lossDb(nominal, 100, 0, 0), 129.2222, 1e-4);
    // Both ends rise from 10 to 16, which adds 12; the exponent falls by 0.2, which takes off 10 *
    // 0.2 * 2 = 4.
    EXPECT_NEAR(lossDb(changed, 100, 0, 0), 129.2222 + 12 - 4, 1e-4);
    // For two roof antennas the sum is 31.2222 + 30 * log10(1000) = 121.2222, without the 8.
    EXPECT_NEAR(lossDb(nominal, 1000, 4, 4), 121.2222, 1e-4);
    EXPECT_NEAR(lossDb(changed, 1000, 4, 4), 121.2222 + 4, 1e-4);
    // One end that is no roof antenna is enough for exponent 3.3, giving 33 * 3 = 99, and for the
    // extra 8; the roof end adds its 2.
    EXPECT_NEAR(lossDb(changed, 1000, 4, 3), 31.2222 + 99 + 8 + 2, 1e-4);
    EXPECT_NEAR(lossDb(changed, 1000, 7, 3), 31.2222 + 99 + 8, 1e-4); // no attenuation outside the table
}

// The nominal record gives every input and the channel of a run bit for bit as before, and a run
// computes its channel with the exponent of its inputs.
TEST(ChannelParameters, NominalRunsKeepEveryBitAndRunsUseTheirModel)
{
    TownLayout layout;
    layout.nodeCount = 9;
    layout.flaggedCount = 2;
    layout.seed = 3;
    const auto network = generateTownNetwork(layout);
    const SimulationInputs plain = buildSimulationInputs(*network);
    const SimulationInputs nominal =
        buildSimulationInputs(*network, nominalChannelParameters(network->frequencyBand()));
    for (arma::uword i = 0; i < plain.nodeAttenuations.n_elem; ++i)
        EXPECT_EQ(
            plain.nodeAttenuations(i),
            nodeAttenuation(network->node(static_cast<int>(i))->buildingType(), network->frequencyBand()));
    EXPECT_TRUE(sameBits(plain.nodeAttenuations, nominal.nodeAttenuations));
    EXPECT_EQ(plain.pathLossExponent, 3.5);
    CRunSession session;
    CCallbackRunNotifier notifier(session);
    CRunContext context(notifier, session);
    const SimulationOutcome reference = RunSimulation(plain, CReferenceEngine(), context);
    EXPECT_TRUE(sameBits(reference.channelMatrix,
                         ComputeChannelMatrix(plain.nodePositions, plain.nodeAttenuations, plain.nodeTypes)));

    ChannelParameters better = nominalChannelParameters(network->frequencyBand());
    better.pathLossExponent = 3.0;
    const SimulationInputs calibrated = buildSimulationInputs(*network, better);
    EXPECT_EQ(calibrated.pathLossExponent, 3.0);
    const SimulationOutcome run = RunSimulation(calibrated, CReferenceEngine(), context);
    EXPECT_TRUE(sameBits(run.channelMatrix,
                         ComputeChannelMatrix(calibrated.nodePositions, calibrated.nodeAttenuations,
                                              calibrated.nodeTypes, 1, 3.0)));
    // Were the two matrices equal, the check above could not tell the calibrated exponent from the
    // nominal one.
    EXPECT_FALSE(sameBits(run.channelMatrix, reference.channelMatrix));
}
