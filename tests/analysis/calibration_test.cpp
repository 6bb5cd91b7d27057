#include <gtest/gtest.h>

#include <chrono>

#include "../sanitizer.h"
#include "analysis/calibration.h"
#include "analysis/calibrationfile.h"
#include "analysis/digenerator.h"
#include "analysis/modelmetrics.h"
#include "engine/simulationinputs.h"
#include "engine/towngenerator.h"
#include "layoutfixture.h"
#include "model/network.h"

namespace {

// The sanitizer's checks take many times the fit's own time.
constexpr bool kTimed = !kUnderAddressSanitizer;

std::unique_ptr<CNetwork> town(int nodes, unsigned seed)
{
    TownLayout layout;
    layout.nodeCount = nodes;
    layout.flaggedCount = 3;
    layout.seed = seed;
    return generateTownNetwork(layout);
}

// The DI-file the town would write if its radios followed `truth`; `neighbours` per device.
DIMeasurements reportsOf(const CNetwork& network, const ChannelParameters& truth, int neighbours)
{
    const std::string text = generateDIText(network, modelLinkMetrics(network, truth),
                                            aggregationNodeIndices(network), neighbours);
    return measureDI(text, network);
}

void expectRecovered(const CalibrationResult& fit, const ChannelParameters& truth)
{
    for (std::size_t t = 0; t < kBuildingTypeCount; ++t)
        if (fit.used[t])
            EXPECT_NEAR(fit.parameters.buildingAttenuationDb[t], truth.buildingAttenuationDb[t], 1.0) << t;
        else
            EXPECT_EQ(fit.parameters.buildingAttenuationDb[t], fit.nominal.buildingAttenuationDb[t]) << t;
    EXPECT_NEAR(fit.parameters.pathLossExponent, truth.pathLossExponent, 0.1);
    EXPECT_FALSE(fit.exponentAtLimit);
    EXPECT_EQ(fit.attenuationAtLimit, (std::array<bool, kBuildingTypeCount>{}));
}

struct ModelChange {
    const char* name;
    int nodes;
    unsigned seed;
    std::array<double, kBuildingTypeCount> extraDb;
    double exponent;
};

const ModelChange kChanges[] = {
    {"rooms 6 dB worse, exponent 3.3", 120, 1, {6, 0, 0, 0, 0}, 3.3},
    {"basements 5 dB better, external antennas 4 dB worse, exponent 3.7", 120, 2, {0, -5, 0, 4, 0}, 3.7},
    {"cellars 8 dB worse, roof antennas 3 dB worse", 300, 3, {0, 0, 8, 0, 3}, 3.5},
    {"nominal", 120, 4, {0, 0, 0, 0, 0}, 3.5},
};

} // namespace

// Every device lists every neighbour it hears: the metrics above 1 alone pin the model down, and
// the model fitted agrees with the file on nearly every pair.
TEST(Calibration, RecoversKnownChangesOfTheModel)
{
    for (const ModelChange& change : kChanges) {
        SCOPED_TRACE(change.name);
        const auto network = town(change.nodes, change.seed);
        ChannelParameters truth = nominalChannelParameters(network->frequencyBand());
        for (std::size_t t = 0; t < kBuildingTypeCount; ++t)
            truth.buildingAttenuationDb[t] += change.extraDb[t];
        truth.pathLossExponent = change.exponent;

        const CalibrationResult fit = calibrateChannel(*network, reportsOf(*network, truth, change.nodes));
        expectRecovered(fit, truth);
        EXPECT_EQ(fit.nominal, nominalChannelParameters(network->frequencyBand()));
        EXPECT_GT(fit.links, change.nodes);
        EXPECT_GE(fit.after.agreement, 0.98);
        EXPECT_GE(fit.after.agreement, fit.before.agreement);
        if (truth == fit.nominal)
            EXPECT_EQ(fit.before.agreement, 1.0);
        else
            EXPECT_LT(fit.before.agreement, 1.0);
    }
}

// Devices that report only their six best neighbours leave out links they hear. Their silence must
// not be read as "unheard": on a file of the nominal model, the nominal model agrees on every pair
// and the calibration stays where it is.
TEST(Calibration, CutOffListsOfTheNominalModelChangeNothing)
{
    const auto network = town(150, 5);
    const ChannelParameters nominal = nominalChannelParameters(network->frequencyBand());
    const DIMeasurements di = reportsOf(*network, nominal, kReportedNeighbours);
    ASSERT_EQ(di.longestList, std::size_t(kReportedNeighbours));
    const CalibrationResult fit = calibrateChannel(*network, di);
    expectRecovered(fit, nominal);
    EXPECT_EQ(fit.before.agreement, 1.0);
    EXPECT_EQ(fit.after.agreement, 1.0);
    EXPECT_EQ(fit.before.medianAbsLog2Ratio, 0.0);
}

TEST(Calibration, TypesNoNodeHasKeepTheirValue)
{
    auto network = town(60, 6);
    for (auto& node : network->nodes())
        if (node->buildingType() == BuildingUndergroundCellar || node->buildingType() == BuildingRoofAntenna)
            node->setBuildingType(BuildingOvergroundRoom);
    network->setFrequencyBand(kBand169MHz);
    ChannelParameters truth = nominalChannelParameters(kBand169MHz);
    truth.buildingAttenuationDb[BuildingOvergroundRoom] += 3;
    const CalibrationResult fit = calibrateChannel(*network, reportsOf(*network, truth, 60));
    EXPECT_EQ(fit.used, (std::array<bool, kBuildingTypeCount>{true, true, false, true, false}));
    EXPECT_EQ(fit.nominal, nominalChannelParameters(kBand169MHz));
    expectRecovered(fit, truth);
}

TEST(Calibration, AFileWithoutReportsLeavesTheModelNominal)
{
    const auto network = town(20, 7);
    const CalibrationResult fit = calibrateChannel(*network, measureDI("", *network));
    EXPECT_EQ(fit.parameters, fit.nominal);
    EXPECT_EQ(fit.links, 0);
    EXPECT_EQ(fit.before.agreement, 1.0);
    EXPECT_TRUE(std::isnan(fit.before.medianAbsLog2Ratio));
}

TEST(Calibration, ThreeHundredNodesTakeWellUnderASecond)
{
    const auto network = town(300, 8);
    ChannelParameters truth = nominalChannelParameters(network->frequencyBand());
    truth.buildingAttenuationDb[BuildingLookOutBasement] += 4;
    truth.pathLossExponent = 3.4;
    const std::string text =
        generateDIText(*network, modelLinkMetrics(*network, truth), aggregationNodeIndices(*network), 300);

    const auto start = std::chrono::steady_clock::now();
    const CalibrationResult fit = calibrateChannel(*network, measureDI(text, *network));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    RecordProperty("seconds", std::to_string(took.count()));
    if (kTimed) {
        EXPECT_LT(took.count(), 1.0);
    }
    expectRecovered(fit, truth);
}

// Eight rooms in a row, each reporting only the one before it, poorly: every reported link
// has the same length, so the reports cannot tell the exponent from the attenuation, and a row of
// rooms a few metres apart that hear each other badly would drive the exponent beyond any channel.
// The fit holds such a parameter at the limit of what a calibration file may hold, says so, and
// writes a file its own reader takes.
TEST(Calibration, ParametersTheReportsCannotPinAreHeldAtTheLimits)
{
    struct Case {
        double metres;
        double exponent;
    };
    for (const Case& c : {Case{0.5, kLowestPathLossExponent}, Case{3.0, kHighestPathLossExponent}}) {
        SCOPED_TRACE(c.metres);
        const ReportingRow row = reportingRow(c.metres);
        const CNetwork& network = *row.network;
        const CalibrationResult fit = calibrateChannel(network, measureDI(row.di, network));
        EXPECT_EQ(fit.parameters.pathLossExponent, c.exponent);
        EXPECT_TRUE(fit.exponentAtLimit);
        for (double db : fit.parameters.buildingAttenuationDb) {
            EXPECT_GE(db, kLowestAttenuationDb);
            EXPECT_LE(db, kHighestAttenuationDb);
        }
        EXPECT_EQ(parseCalibration(calibrationJson(fit, network.frequencyBand()), "row.json").parameters,
                  fit.parameters);
    }
}
