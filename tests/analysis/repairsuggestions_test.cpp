#include "analysis/repairsuggestions.h"

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "../sanitizer.h"
#include "analysis/repairtrial.h"
#include "engine/fast/fastengine.h"
#include "engine/parallel.h"
#include "engine/robustness.h"
#include "engine/run/callbacknotifier.h"
#include "engine/run/runbody.h"
#include "engine/run/runsession.h"
#include "engine/towngenerator.h"
#include "layoutfixture.h"
#include "model/projectfile.h"
#include "model/veloradoc.h"

namespace {

// The sanitizer's checks take many times the search's own time.
constexpr bool kTimed = !kUnderAddressSanitizer;

// Rooms reach each other over about 420 m with a good link, a cellar hardly over 60 m.
std::vector<PlacedNode> townBlock(double east = 0.0)
{
    std::vector<PlacedNode> nodes;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            nodes.push_back({east + col * 60.0, row * 60.0});
    nodes.front().aggregation = true;
    return nodes;
}

std::vector<PlacedNode> townWithOneFarNode(double metres, int buildingType)
{
    std::vector<PlacedNode> nodes = townBlock();
    nodes.push_back({180.0 + metres, 60.0, buildingType});
    return nodes;
}

// Two meshes of eight rooms whose nearest corners are 400 m apart: two good links join them.
std::vector<PlacedNode> twoClusters()
{
    const std::vector<std::pair<double, double>> cluster = {{0, 0},     {0, 150}, {-40, 30}, {-40, 90},
                                                            {-40, 130}, {-80, 0}, {-80, 60}, {-80, 150}};
    std::vector<PlacedNode> nodes;
    for (auto [x, y] : cluster)
        nodes.push_back({x, y});
    for (auto [x, y] : cluster)
        nodes.push_back({400 - x, y});
    nodes.front().aggregation = true;
    return nodes;
}

std::vector<PlacedNode> chain()
{
    std::vector<PlacedNode> nodes;
    for (int i = 0; i < 6; ++i)
        nodes.push_back({i * 150.0, 0.0});
    nodes.front().aggregation = true;
    return nodes;
}

// A calibration as a running network might give: walls 4 dB worse, the exponent a little lower.
ChannelParameters calibratedModel(const CNetwork& network)
{
    ChannelParameters channel = nominalChannelParameters(network.m_nFrequencyBand);
    for (double& db : channel.buildingAttenuationDb)
        db += 4.0;
    channel.pathLossExponent = 3.3;
    return channel;
}

// The minimal cut that a simulation run of the project, stored and read back, reports.
std::size_t simulatedCut(const CNetwork& network)
{
    CVeloraDoc stored;
    CNetwork& copy = *stored.GetCurrentNetwork();
    copy.m_nFrequencyBand = network.m_nFrequencyBand;
    for (int i = 0; i < network.nodeCount(); ++i) {
        auto node = std::make_unique<CNetworkNode>(*network.node(i));
        stored.InsertNode(copy, i, std::move(node));
    }
    CVeloraDoc doc;
    loadProject(doc, storeProject(stored), "layout.rfp");
    CRunSession session;
    CCallbackRunNotifier notifier(session);
    std::optional<std::size_t> cut;
    notifier.onDeliverResults = [&](const ResultsTable&, const arma::mat&, const CutEdgeList& edges) {
        cut = edges.size();
    };
    notifier.onRobustnessWarning = [&](const RobustnessWarning&) { session.answerWarning(true); };
    const CFastEngine engine(defaultEngineThreads());
    CSimulationRun run(doc.GetCurrentNetwork(), notifier, engine, session);
    run.Run();
    EXPECT_TRUE(cut.has_value()) << "the run delivered no results";
    return cut.value_or(0);
}

} // namespace

TEST(RepairSuggestions, WeakLayoutsAreMadeRobustAndTheSimulationConfirmsTheCut)
{
    struct Case {
        const char* name;
        std::vector<PlacedNode> nodes;
        int maxChanges;
    };
    const std::vector<Case> cases = {
        {"town with one far cellar", townWithOneFarNode(500, BuildingUndergroundCellar), 5},
        {"town with one antenna out of reach", townWithOneFarNode(2000, BuildingExternalAntenna), 5},
        {"two clusters joined by two links", twoClusters(), 5},
        {"chain", chain(), 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto network = layoutOf(c.nodes);
        RepairOptions options;
        options.maxChanges = c.maxChanges;
        const RepairPlan plan = suggestRepairs(*network, options);
        EXPECT_FALSE(plan.robustBefore());
        EXPECT_TRUE(plan.robustAfter());
        ASSERT_FALSE(plan.suggestions.empty());
        EXPECT_LE(plan.suggestions.size(), static_cast<std::size_t>(c.maxChanges));
        EXPECT_EQ(plan.suggestions.back().minimalCutAfter, plan.minimalCutAfter);
        for (std::size_t k = 1; k < plan.suggestions.size(); ++k)
            EXPECT_GE(plan.suggestions[k].minimalCutAfter, plan.suggestions[k - 1].minimalCutAfter);

        const int before = network->nodeCount();
        applyRepairPlan(*network, plan);
        int appended = 0;
        for (const RepairSuggestion& s : plan.suggestions) {
            const CNetworkNode& node = *network->node(s.change.node);
            EXPECT_EQ(node.m_strName, s.name);
            EXPECT_EQ(node.m_nBuildingType, s.change.buildingType);
            if (s.change.kind == RepairChange::Kind::NewNode) {
                EXPECT_EQ(s.change.node, before + appended++);
                EXPECT_FALSE(node.m_bAggregation);
            } else {
                EXPECT_NE(s.fromType, s.change.buildingType);
            }
        }
        EXPECT_EQ(network->nodeCount(), before + appended);
        EXPECT_EQ(simulatedCut(*network), plan.minimalCutAfter);
    }
}

TEST(RepairSuggestions, NewNodesKeepTheirDistanceFromEveryNode)
{
    auto network = layoutOf(townWithOneFarNode(2000, BuildingExternalAntenna));
    RepairOptions options;
    options.placement.minSpacingMetres = 40.0;
    const RepairPlan plan = suggestRepairs(*network, options);
    applyRepairPlan(*network, plan);
    const LayoutCut layout = layoutCutOf(*network);
    const arma::mat& p = layout.inputs.nodePositions;
    int relays = 0;
    for (const RepairSuggestion& s : plan.suggestions) {
        if (s.change.kind != RepairChange::Kind::NewNode)
            continue;
        ++relays;
        for (arma::uword j = 0; j < p.n_rows; ++j) {
            if (j != static_cast<arma::uword>(s.change.node)) {
                EXPECT_GE(arma::norm(p.row(s.change.node) - p.row(j)), 39.9);
            }
        }
    }
    EXPECT_GT(relays, 0);
}

TEST(RepairSuggestions, RobustLayoutGetsNothingAndTooFewNodesAreRefused)
{
    std::vector<PlacedNode> compact;
    for (int i = 0; i < 8; ++i)
        compact.push_back({i * 10.0, (i % 2) * 10.0});
    const RepairPlan plan = suggestRepairs(*layoutOf(compact));
    EXPECT_TRUE(plan.robustBefore());
    EXPECT_TRUE(plan.suggestions.empty());
    EXPECT_EQ(plan.minimalCutAfter, plan.minimalCutBefore);

    EXPECT_THROW(suggestRepairs(*layoutOf({{0, 0}})), std::invalid_argument);
}

TEST(RepairSuggestions, AnswerDoesNotDependOnTheThreadCount)
{
    auto network = layoutOf(twoClusters());
    RepairOptions one;
    one.threads = 1;
    const RepairPlan a = suggestRepairs(*network, one);
    const RepairPlan b = suggestRepairs(*network);
    ASSERT_EQ(a.suggestions.size(), b.suggestions.size());
    for (std::size_t k = 0; k < a.suggestions.size(); ++k) {
        EXPECT_EQ(a.suggestions[k].change.node, b.suggestions[k].change.node);
        EXPECT_EQ(a.suggestions[k].change.buildingType, b.suggestions[k].change.buildingType);
        EXPECT_EQ(a.suggestions[k].change.latitude, b.suggestions[k].change.latitude);
    }
}

// A trial on one node's row and column scores a change as working the changed layout out afresh
// does, and leaves the layout as it found it for the next trial; on a calibrated model as well.
TEST(RepairSuggestions, TrialsScoreAsTheChangedLayoutWorkedOutAfresh)
{
    TownLayout town;
    town.nodeCount = 60;
    town.seed = 4;
    for (const auto& network : {layoutOf(twoClusters()), generateTownNetwork(town)})
        for (const ChannelParameters& channel :
             {nominalChannelParameters(network->m_nFrequencyBand), calibratedModel(*network)}) {
            const LayoutCut layout = layoutCutOf(*network, channel);
            const std::vector<arma::uword> weak = weakNodes(layout.linkMetrics, layout.cut.size());
            const std::vector<RepairChange> changes = repairCandidates(*network, layout, weak, {});
            ASSERT_FALSE(changes.empty());
            CRepairTrial trial(*network, layout);
            for (const RepairChange& change : changes) {
                const auto changed = layoutCopy(*network);
                applyRepairChange(*changed, change);
                const LayoutCut afresh = layoutCutOf(*changed, channel);
                const RepairScore score = trial.tryChange(change, weak);
                EXPECT_EQ(score.cut, afresh.cut.size()) << "node " << change.node;
                EXPECT_EQ(score, repairScoreOf(afresh.linkMetrics, weak)) << "node " << change.node;
            }
        }
}

// The project's calibration is the model the search works on: a layout robust on the nominal model
// but weak on the calibrated one gets changes, judged on the calibrated model; and the pre-screen
// of mountings reads the calibrated attenuations.
TEST(RepairSuggestions, TheCalibrationIsTheModelOfTheSearch)
{
    auto network = layoutOf(townWithOneFarNode(300, BuildingOvergroundRoom));
    EXPECT_TRUE(suggestRepairs(*network).robustBefore());
    const ChannelParameters calibrated = calibratedModel(*network);
    RepairOptions options;
    options.channel = calibrated;
    const RepairPlan plan = suggestRepairs(*network, options);
    EXPECT_FALSE(plan.robustBefore());
    EXPECT_EQ(plan.minimalCutBefore, layoutCutOf(*network, calibrated).cut.size());
    EXPECT_TRUE(plan.robustAfter());
    applyRepairPlan(*network, plan);
    EXPECT_EQ(layoutCutOf(*network, calibrated).cut.size(), plan.minimalCutAfter);

    // Antennas that a calibration finds as shielded as the worst wall help no node across the cut.
    auto weakTown = layoutOf(townWithOneFarNode(500, BuildingUndergroundCellar));
    ChannelParameters shielded = nominalChannelParameters(weakTown->m_nFrequencyBand);
    shielded.buildingAttenuationDb[BuildingExternalAntenna] = 200.0;
    shielded.buildingAttenuationDb[BuildingRoofAntenna] = 200.0;
    const auto antennaMountings = [&](const ChannelParameters& channel) {
        const LayoutCut layout = layoutCutOf(*weakTown, channel);
        const std::vector<arma::uword> weak = weakNodes(layout.linkMetrics, layout.cut.size());
        int count = 0;
        for (const RepairChange& c : repairCandidates(*weakTown, layout, weak, {}))
            count += c.kind == RepairChange::Kind::BuildingType && c.buildingType >= BuildingExternalAntenna;
        return count;
    };
    EXPECT_GT(antennaMountings(nominalChannelParameters(weakTown->m_nFrequencyBand)), 0);
    EXPECT_EQ(antennaMountings(shielded), 0);
}

// A town of 300 houses: the search must stay interactive on all cores.
TEST(RepairSuggestions, ThreeHundredNodeTownWithinSeconds)
{
    if (!kTimed)
        GTEST_SKIP() << "timed only without the sanitizer";
    TownLayout town;
    town.nodeCount = 300;
    auto network = generateTownNetwork(town);
    const auto start = std::chrono::steady_clock::now();
    const RepairPlan plan = suggestRepairs(*network);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    RecordProperty("seconds", std::to_string(seconds));
    std::cout << "300 nodes: cut " << plan.minimalCutBefore << " -> " << plan.minimalCutAfter << " with "
              << plan.suggestions.size() << " changes in " << seconds << " s\n";
    EXPECT_TRUE(plan.robustAfter());
    EXPECT_LT(seconds, 5.0);
}
