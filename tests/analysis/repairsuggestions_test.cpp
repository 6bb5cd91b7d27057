/*
 * Checks the search that proposes new nodes and other mountings until a weak layout becomes
 * robust. Layouts are built from positions in metres, the search returns a plan, and the plan is
 * applied to the network, where its claims are measured again by a fresh cut computation or a full
 * simulation. Further tests compare the quick scoring of single changes with a complete
 * recomputation, and check that calibration, thread count and the allowed kinds of change are
 * respected. New nodes are appended, so indices from before the plan stay valid after it.
 */
#include "analysis/repairsuggestions.h"

#include <algorithm>
#include <chrono>
#include <set>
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
    // Twelve rooms, 60 m apart in three rows of four, reaching 180 m east and 120 m south. The
    // index is 4 * row + column, and node 0 is the aggregation node.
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
    // The distance counts from the eastern edge of the block at 180 m, in the middle row. The node
    // always gets index 12, which later tests rely on.
    nodes.push_back({180.0 + metres, 60.0, buildingType});
    return nodes;
}

// Two meshes of eight rooms whose nearest corners are 400 m apart: two good links join them.
std::vector<PlacedNode> twoClusters()
{
    // The second cluster mirrors the first at 400 - x. Only the corners (0, 0) and (0, 150) have a
    // partner exactly 400 m away; the diagonal between them is already about 427 m, beyond the
    // reach of a good link.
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
    // At 150 m spacing a room reaches the next two rooms at 150 and 300 m, but the third at 450 m
    // is beyond a good link. The rooms at the ends therefore hang on few links.
    for (int i = 0; i < 6; ++i)
        nodes.push_back({i * 150.0, 0.0});
    nodes.front().aggregation = true;
    return nodes;
}

// A calibration as a running network might give: walls 4 dB worse, the exponent a little lower.
ChannelParameters calibratedModel(const CNetwork& network)
{
    ChannelParameters channel = nominalChannelParameters(network.frequencyBand());
    for (double& db : channel.buildingAttenuationDb)
        db += 4.0;
    channel.pathLossExponent = 3.3;
    return channel;
}

// The minimal cut that a simulation run of the project, stored and read back, reports.
std::size_t simulatedCut(const CNetwork& network)
{
    // Going through a stored project shows that the changes survive saving and loading. The nodes
    // are copied, so the caller's network stays as it is.
    CVeloraDoc stored;
    CNetwork& copy = *stored.GetCurrentNetwork();
    copy.setFrequencyBand(network.frequencyBand());
    for (int i = 0; i < network.nodeCount(); ++i) {
        auto node = std::make_unique<CNetworkNode>(*network.node(i));
        stored.InsertNode(copy, i, std::move(node));
    }
    CVeloraDoc doc;
    loadProject(doc, storeProject(stored), "layout.rfp");
    CRunSession session;
    CCallbackRunNotifier notifier(session);
    // Stays empty unless results are delivered, which keeps "no results" apart from a cut of zero
    // edges.
    std::optional<std::size_t> cut;
    notifier.onDeliverResults = [&](const ResultsTable&, const arma::mat&, const CutEdgeList& edges) {
        cut = edges.size();
    };
    // Lets a layout with a weak cut run to its end as well, so its cut is reported instead of the
    // run stopping at the warning.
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
    // The last number is the most changes the search may propose. The chain is allowed more than
    // the others.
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
        // Each suggestion carries the cut reached once it and those before it are made, so the
        // last one must agree with the plan, and the cut may not fall on the way.
        EXPECT_EQ(plan.suggestions.back().minimalCutAfter, plan.minimalCutAfter);
        for (std::size_t k = 1; k < plan.suggestions.size(); ++k)
            EXPECT_GE(plan.suggestions[k].minimalCutAfter, plan.suggestions[k - 1].minimalCutAfter);

        // Taken before the plan is applied, because new nodes are appended and their expected
        // indices count from here.
        const int before = network->nodeCount();
        applyRepairPlan(*network, plan);
        int appended = 0;
        for (const RepairSuggestion& s : plan.suggestions) {
            const CNetworkNode& node = *network->node(s.change.node);
            EXPECT_EQ(node.name(), s.name);
            // Checked after all changes are in place, so a later suggestion may not override the
            // mounting an earlier one gave the same node.
            EXPECT_EQ(node.buildingType(), s.change.buildingType);
            if (s.change.kind == RepairChange::Kind::NewNode) {
                // New nodes must be numbered in the order they are suggested, without gaps, or
                // applying the plan would put them at other indices than it names.
                EXPECT_EQ(s.change.node, before + appended++);
                EXPECT_FALSE(node.aggregation());
            } else {
                // A change of mounting must really change something.
                EXPECT_NE(s.fromType, s.change.buildingType);
            }
        }
        EXPECT_EQ(network->nodeCount(), before + appended);
        // The simulation works out the cut on its own path, from the loaded project, and must
        // reach the number the search promised.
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
    // Positions are read after the whole plan is applied, so relays are checked against each other
    // as well as against the old nodes.
    const LayoutCut layout = layoutCutOf(*network);
    const arma::mat& p = layout.inputs.nodePositions;
    int relays = 0;
    for (const RepairSuggestion& s : plan.suggestions) {
        if (s.change.kind != RepairChange::Kind::NewNode)
            continue;
        ++relays;
        for (arma::uword j = 0; j < p.n_rows; ++j) {
            if (j != static_cast<arma::uword>(s.change.node)) {
                // The tenth of a metre below 40 allows for rounding when positions go through
                // latitude and longitude.
                EXPECT_GE(arma::norm(p.row(s.change.node) - p.row(j)), 39.9);
            }
        }
    }
    // Without a relay the loop above would have checked nothing.
    EXPECT_GT(relays, 0);
}

TEST(RepairSuggestions, RobustLayoutGetsNothingAndTooFewNodesAreRefused)
{
    std::vector<PlacedNode> compact;
    // Eight rooms in a zigzag within about 70 m all reach each other, so the cut is already good
    // enough and the plan must leave it unchanged.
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
    // The second search keeps the default thread count. Even the latitude is compared exactly, so
    // results must not depend on which thread finishes first.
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
    // Two clusters have a narrow cut and the generated town an irregular one. Each is tried on the
    // nominal and on the calibrated model.
    for (const auto& network : {layoutOf(twoClusters()), generateTownNetwork(town)})
        for (const ChannelParameters& channel :
             {nominalChannelParameters(network->frequencyBand()), calibratedModel(*network)}) {
            const LayoutCut layout = layoutCutOf(*network, channel);
            const std::vector<arma::uword> weak = weakNodes(layout.linkMetrics, layout.cut.size());
            RepairKinds everyKind;
            // Allowing every mounting on every node widens the set of candidates, so that more
            // kinds of change are scored.
            everyKind.mountings = NodeChoice::every();
            const std::vector<RepairChange> changes = repairCandidates(*network, layout, weak, everyKind, {});
            ASSERT_FALSE(changes.empty());
            // One trial object serves all candidates in turn. If a change left a trace in its
            // matrices, the score of a following one would differ from the fresh computation.
            CRepairTrial trial(*network, layout);
            for (const RepairChange& change : changes) {
                // The change is made on a copy, since each candidate must start from the same
                // original layout.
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
    // At 300 m the far room is within good reach on the nominal model, but the extra loss of the
    // calibrated one weakens its links.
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
    // Measured with the same calibrated model the search used; the nominal one could give another
    // cut.
    EXPECT_EQ(layoutCutOf(*network, calibrated).cut.size(), plan.minimalCutAfter);

    // Antennas that a calibration finds as shielded as the worst wall help no node across the cut.
    auto weakTown = layoutOf(townWithOneFarNode(500, BuildingUndergroundCellar));
    ChannelParameters shielded = nominalChannelParameters(weakTown->frequencyBand());
    shielded.buildingAttenuationDb[BuildingExternalAntenna] = 200.0;
    shielded.buildingAttenuationDb[BuildingRoofAntenna] = 200.0;
    // Counts the proposals that put an existing node on an antenna. The comparison relies on the
    // antenna types coming last in the numbering of mountings; relays are left out by their kind.
    const auto antennaMountings = [&](const ChannelParameters& channel) {
        const LayoutCut layout = layoutCutOf(*weakTown, channel);
        const std::vector<arma::uword> weak = weakNodes(layout.linkMetrics, layout.cut.size());
        RepairKinds everyKind;
        everyKind.mountings = NodeChoice::every();
        int count = 0;
        for (const RepairChange& c : repairCandidates(*weakTown, layout, weak, everyKind, {}))
            count += c.kind == RepairChange::Kind::BuildingType && c.buildingType >= BuildingExternalAntenna;
        return count;
    };
    // The nominal model must offer some antennas first, or the zero for the shielded ones would
    // prove nothing.
    EXPECT_GT(antennaMountings(nominalChannelParameters(weakTown->frequencyBand())), 0);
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
    // The town is generated before the clock starts, so only the search is timed. A steady clock
    // is not disturbed when the system time is set.
    const auto start = std::chrono::steady_clock::now();
    const RepairPlan plan = suggestRepairs(*network);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    RecordProperty("seconds", std::to_string(seconds));
    std::cout << "300 nodes: cut " << plan.minimalCutBefore << " -> " << plan.minimalCutAfter << " with "
              << plan.suggestions.size() << " changes in " << seconds << " s\n";
    EXPECT_TRUE(plan.robustAfter());
    EXPECT_LT(seconds, 5.0);
}

// Three rooms 80 m apart on a line: every link is good, and three relays make six nodes that
// all reach each other. They belong in the gaps, apart from each other and from the rooms.
TEST(RepairSuggestions, RelaysOfALineGoIntoItsGaps)
{
    auto network = layoutOf({{0, 0, BuildingOvergroundRoom, true}, {80, 0}, {160, 0}});
    const RepairPlan plan = suggestRepairs(*network);
    // Works after the plan asks for more than a good cut: the links here are good from the start,
    // but three nodes are too few.
    EXPECT_TRUE(plan.worksAfter());
    ASSERT_EQ(plan.suggestions.size(), 3u);
    applyRepairPlan(*network, plan);
    // In these positions the first room lies at 0 and the last at 160 along the line, with the
    // second coordinate across it.
    const arma::mat p = layoutCutOf(*network).inputs.nodePositions;
    std::set<int> gaps;
    for (const RepairSuggestion& s : plan.suggestions) {
        ASSERT_EQ(s.change.kind, RepairChange::Kind::NewNode);
        const arma::rowvec at = p.row(s.change.node);
        EXPECT_NEAR(at(1), 0.0, 1.0) << s.name << " is off the way";
        EXPECT_GT(at(0), 0.0);
        EXPECT_LT(at(0), 160.0);
        // Notes which side of the middle room at 80 m the relay stands on. Three relays in two
        // gaps must fill both, so the set ends with two entries.
        gaps.insert(at(0) < 80.0 ? 0 : 1);
        for (arma::uword j = 0; j < p.n_rows; ++j)
            if (j != static_cast<arma::uword>(s.change.node)) {
                EXPECT_GE(arma::norm(at - p.row(j)), 15.0) << s.name << " stands on node " << j;
            }
    }
    EXPECT_EQ(gaps.size(), 2u) << "both gaps get a relay";
}

// By default a node may get an external antenna but no other room, and relays are antennas;
// what the planner allows is all the search uses.
TEST(RepairSuggestions, OnlyTheKindsOfChangeAllowed)
{
    const std::vector<PlacedNode> cellar = townWithOneFarNode(500, BuildingUndergroundCellar);
    // Runs the search on a fresh copy of the town with the given permissions and checks each
    // suggestion against them, then hands the plan back for further checks.
    const auto kindsUsed = [&](const RepairKinds& kinds) {
        RepairOptions options;
        options.kinds = kinds;
        RepairPlan plan = suggestRepairs(*layoutOf(cellar), options);
        int relays = 0;
        for (const RepairSuggestion& s : plan.suggestions) {
            if (s.change.kind == RepairChange::Kind::NewNode) {
                EXPECT_EQ(s.change.node, static_cast<int>(cellar.size()) + relays++);
                EXPECT_TRUE(std::ranges::count(kinds.relayMountings, s.change.buildingType)) << s.name;
            } else {
                // An index from the old town's size upwards would be a relay added earlier in the
                // same plan, which may not be mounted anew.
                EXPECT_LT(s.change.node, static_cast<int>(cellar.size())) << "a relay keeps its mounting";
                const bool antenna = s.change.buildingType == BuildingExternalAntenna;
                // A node listed under mountings may take any type; one listed only under antennas
                // may take nothing but the external antenna.
                EXPECT_TRUE(kinds.mountings.contains(s.change.node)
                            || (antenna && kinds.antennas.contains(s.change.node)))
                    << s.name << " as " << s.change.buildingType;
            }
        }
        return plan;
    };
    EXPECT_TRUE(kindsUsed({}).worksAfter());
    RepairKinds roofRelaysOnly;
    roofRelaysOnly.relayMountings = {BuildingRoofAntenna};
    roofRelaysOnly.antennas = NodeChoice::none();
    const RepairPlan relays = kindsUsed(roofRelaysOnly);
    ASSERT_FALSE(relays.suggestions.empty());
    RepairKinds roomsOfTheFarNode;
    roomsOfTheFarNode.relayMountings = {};
    roomsOfTheFarNode.antennas = NodeChoice::none();
    // Node 12 is the far cellar. With relays and antennas ruled out, one change of its mounting is
    // all that is left, so the plan has exactly one suggestion.
    roomsOfTheFarNode.mountings.nodes = {12};
    const RepairPlan rooms = kindsUsed(roomsOfTheFarNode);
    ASSERT_EQ(rooms.suggestions.size(), 1u);
    EXPECT_EQ(rooms.suggestions[0].change.node, 12);
}

// Two rooms 3 km apart that may not change: no set of changes makes the network work, and the
// plan says that the cut is what is missing.
TEST(RepairSuggestions, SaysWhenNothingWithinTheChangesWorks)
{
    // No relay, no antenna and no other mounting is allowed, so the search has nothing to try,
    // whatever number of changes it is granted.
    RepairOptions options;
    options.kinds.relayMountings = {};
    options.kinds.antennas = NodeChoice::none();
    options.maxChanges = 3;
    const RepairPlan apart =
        suggestRepairs(*layoutOf({{0, 0, BuildingOvergroundRoom, true}, {3000, 0}}), options);
    EXPECT_TRUE(apart.suggestions.empty());
    EXPECT_FALSE(apart.robustAfter());
    EXPECT_FALSE(apart.worksAfter());
    EXPECT_FALSE(apart.resultsAfter.has_value()) << "a run of a weak layout stops at the warning";
    // The plan repeats the limit it was given, even though it used none of it.
    EXPECT_EQ(apart.maxChanges, 3);
}
