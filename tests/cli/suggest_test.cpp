/*
 * Checks the suggest command against simulate: the plan is read from the JSON, its changes are
 * made in a copy of the project, and a simulation of that copy must find what the plan promised.
 * The towns are weakened by moving their last node away, by 2200 metres for a layout that is not
 * robust and by 900 for a larger one that also yields no results. Other tests cover the text
 * output, a town that needs no change, wrong usage and the options that limit the kinds of change.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "clifixture.h"
#include "engine/towngenerator.h"
#include "model/buildingtype.h"
#include "model/network.h"
#include "model/networksmap.h"
#include "model/projectfile.h"
#include "model/veloradoc.h"
#include "model/worldposition.h"

namespace {

// writeTown() makes the weak or sound project, and applied() turns a plan into a second project
// that can be simulated.
class SuggestCommand : public CliFixture {
protected:
    // A generated town; with `farMetres` its last node is an antenna that far east of its place.
    std::string writeTown(int nodes, double farMetres, const std::string& name = "town.rfp")
    {
        TownLayout layout;
        layout.nodeCount = nodes;
        layout.flaggedCount = 2;
        layout.seed = 3;
        auto network = generateTownNetwork(layout);
        if (farMetres > 0) {
            CNetworkNode& far = *network->nodes().back();
            // Dividing by 74300 turns metres into degrees of longitude: 2200 metres become about
            // 0.0296 degrees.
            far.setLongitude(far.longitude() + farMetres / 74300.0);
            // The world position is stored beside latitude and longitude and doesn't follow them
            // by itself, so it has to be set again or the node would have two different places.
            const WorldPosition world = worldPositionOf(far.latitude(), far.longitude());
            far.setWorldX(world.x);
            far.setWorldY(world.y);
            far.setBuildingType(BuildingExternalAntenna);
        }
        return save(std::move(network), name);
    }

    std::string save(std::unique_ptr<CNetwork> network, const std::string& name)
    {
        CVeloraDoc doc;
        // Copied before the move for the same call empties the pointer.
        const std::string key = network->name();
        doc.SetCurrentNetwork(doc.ensureNetworks().insert(key, std::move(network)));
        OnSaveDocument(doc, path(name));
        return path(name);
    }

    // The project with every suggestion of the JSON made by hand, as a planner would make them.
    std::string applied(const std::string& project, const nlohmann::json& plan)
    {
        CVeloraDoc doc;
        OnOpenDocument(doc, project);
        CNetwork& network = *doc.GetCurrentNetwork();
        for (const auto& s : plan["suggestions"]) {
            // The suggestions are applied in the order of the plan. The old building type must
            // match the network as it stands at that step, so a plan that is out of date or out of
            // order fails here.
            if (s["kind"] == "buildingType") {
                EXPECT_EQ(network.node(s["node"])->buildingType(), s["from"].get<int>());
                network.node(s["node"])->setBuildingType(s["to"]);
                continue;
            }
            // New nodes are appended, so the index in the plan must equal the present node count:
            // in a town of 40 the first new node is 40 and the next 41.
            EXPECT_EQ(s["node"].get<int>(), network.nodeCount());
            auto node = std::make_unique<CNetworkNode>();
            node->setLatitude(s["latitude"]);
            node->setLongitude(s["longitude"]);
            const WorldPosition world = worldPositionOf(node->latitude(), node->longitude());
            node->setWorldX(world.x);
            node->setWorldY(world.y);
            node->setBuildingType(s["buildingType"]);
            // The node goes in without a name. The one it has afterwards must be the name the plan
            // announced, or the user would look for a node that doesn't exist.
            doc.InsertNode(network, network.nodeCount(), std::move(node));
            EXPECT_EQ(network.nodes().back()->name(), s["name"].get<std::string>());
        }
        // Saved under a name of its own, so the original project stays as it was and can be
        // simulated or planned again.
        OnSaveDocument(doc, path("applied.rfp"));
        return path("applied.rfp");
    }
};

} // namespace

TEST_F(SuggestCommand, SimulatingTheRepairedProjectFindsTheReportedCut)
{
    const std::string project = writeTown(40, 2200);
    ASSERT_EQ(run({"suggest", project, "--json"}), ExitDone) << m_Err.str();
    const nlohmann::json plan = nlohmann::json::parse(m_Out.str());
    EXPECT_EQ(plan["network"], "Town");
    EXPECT_EQ(plan["robustBefore"], false);
    EXPECT_EQ(plan["robustAfter"], true);
    // Must hold before back() is used below, which has no meaning on an empty list.
    ASSERT_FALSE(plan["suggestions"].empty());
    EXPECT_LE(plan["suggestions"].size(), 5u);
    // Every suggestion states the cut reached up to that step, so the last one has to agree with
    // the total.
    EXPECT_EQ(plan["suggestions"].back()["minimalCutAfter"], plan["minimalCutAfter"]);

    // Simulate works out the cut from the project file itself, so these two runs confirm the
    // plan's numbers before and after the changes.
    ASSERT_EQ(run({"simulate", project, "--json"}), ExitDone) << m_Err.str();
    EXPECT_EQ(nlohmann::json::parse(m_Out.str())["minimalCutSize"], plan["minimalCutBefore"]);
    ASSERT_EQ(run({"simulate", applied(project, plan), "--json"}), ExitDone) << m_Err.str();
    EXPECT_EQ(nlohmann::json::parse(m_Out.str())["minimalCutSize"], plan["minimalCutAfter"]);
}

TEST_F(SuggestCommand, TextNamesEveryChangeAndMaxChangesLimitsThem)
{
    const std::string project = writeTown(40, 2200);
    ASSERT_EQ(run({"suggest", project, "--max-changes", "1"}), ExitDone) << m_Err.str();
    const std::string text = m_Out.str();
    // The verdict in the words of the window: the cut found, what robust means, the weak nodes.
    EXPECT_EQ(text.rfind("network \"Town\":\nMinimal cut found: no good link.", 0), 0u) << text;
    EXPECT_NE(text.find("at least 5 good links (link metric below 2) across any cut"), std::string::npos)
        << text;
    EXPECT_NE(text.find("This layout is not robust.\n"), std::string::npos) << text;
    // The first entry must directly follow a finished sentence, and the missing second entry shows
    // that --max-changes was kept.
    EXPECT_NE(text.find(".\n  1. "), std::string::npos) << text;
    EXPECT_EQ(text.find("  2. "), std::string::npos) << text;
    EXPECT_NE(text.find("after 1 change: minimal cut "), std::string::npos) << text;
}

TEST_F(SuggestCommand, RobustLayoutGetsNothing)
{
    // A distance of 0 leaves the last node in its place, so this is the same town as in the tests
    // above without its weakness.
    const std::string project = writeTown(40, 0);
    ASSERT_EQ(run({"suggest", project, "--json"}), ExitDone) << m_Err.str();
    const nlohmann::json plan = nlohmann::json::parse(m_Out.str());
    // Guards the assumption the test rests on: should the generated town turn out weak, the
    // failure points at the fixture and not at the command.
    ASSERT_EQ(plan["robustBefore"], true) << "the fixture's town should be robust";
    EXPECT_TRUE(plan["suggestions"].empty());
    EXPECT_EQ(plan["minimalCutAfter"], plan["minimalCutBefore"]);
    ASSERT_EQ(run({"suggest", project}), ExitDone);
    EXPECT_NE(m_Out.str().find("the layout is robust: nothing to change\n"), std::string::npos);
}

TEST_F(SuggestCommand, WrongUseAndUnusableNetworks)
{
    const std::string project = writeTown(40, 0);
    EXPECT_EQ(run({"suggest"}), ExitUsage);
    EXPECT_EQ(run({"suggest", project, "--max-changes", "0"}), ExitUsage);
    EXPECT_EQ(run({"suggest", project, "--network", "Elsewhere"}), ExitBadInput);
    EXPECT_EQ(run({"suggest", path("missing.rfp")}), ExitBadInput);
    // A single node leaves nothing to cut, so the network is refused as bad input, in the same
    // words simulate uses.
    EXPECT_EQ(run({"suggest", writeTown(1, 0, "one.rfp")}), ExitBadInput);
    EXPECT_NE(m_Err.str().find("fewer than two nodes"), std::string::npos) << m_Err.str();
}

// A town whose far antenna one more antenna makes robust, but whose queues then still overflow:
// the changes that make it work are those suggested, and a run after them has results.
TEST_F(SuggestCommand, FarNodeTownHasResultsAfterTheChanges)
{
    const std::string project = writeTown(120, 900);
    ASSERT_EQ(run({"simulate", project, "--json"}), ExitDone) << m_Err.str();
    // A run without a single usable candidate set still ends with ExitDone; only the empty list
    // shows it.
    EXPECT_TRUE(nlohmann::json::parse(m_Out.str())["results"].empty());

    ASSERT_EQ(run({"suggest", project, "--json"}), ExitDone) << m_Err.str();
    const nlohmann::json plan = nlohmann::json::parse(m_Out.str());
    // Working asks for more than being robust: there must be results as well. With enough changes
    // allowed the plan gets there, and so nothing is missing.
    EXPECT_EQ(plan["worksBefore"], false);
    EXPECT_EQ(plan["worksAfter"], true);
    EXPECT_TRUE(plan["missing"].is_null());
    EXPECT_GT(plan["resultsAfter"]["resultCount"], 0);
    // Unless told otherwise, the command only adds nodes or moves existing ones to an external
    // antenna.
    for (const auto& s : plan["suggestions"])
        EXPECT_TRUE(s["kind"] == "newNode" || s["to"] == BuildingExternalAntenna)
            << "no room changes by default";
    ASSERT_EQ(run({"simulate", applied(project, plan), "--json"}), ExitDone) << m_Err.str();
    const nlohmann::json after = nlohmann::json::parse(m_Out.str());
    EXPECT_EQ(after["robust"], true);
    // The number of results the plan foresaw must be the number a real simulation of the changed
    // project returns.
    EXPECT_EQ(after["results"].size(), plan["resultsAfter"]["resultCount"]);

    // One change makes it robust, but no result: the plan says so and what is missing.
    ASSERT_EQ(run({"suggest", project, "-k", "1", "--json"}), ExitDone) << m_Err.str();
    const nlohmann::json one = nlohmann::json::parse(m_Out.str());
    EXPECT_EQ(one["robustAfter"], true);
    EXPECT_EQ(one["worksAfter"], false);
    EXPECT_EQ(one["missing"], "results");
    // The link is given as a pair of nodes. It is only present when queues stopped the results;
    // the full plan above has null there.
    EXPECT_EQ(one["resultsAfter"]["longestQueueLink"].size(), 2u) << "the link that held the results up";
    EXPECT_TRUE(plan["resultsAfter"]["longestQueueLink"].is_null());
    ASSERT_EQ(run({"suggest", project, "-k", "1"}), ExitDone) << m_Err.str();
    EXPECT_NE(m_Out.str().find("no set of at most 1 change of the kinds allowed makes the network work: no "
                               "candidate set's longest queue falls below 10"),
              std::string::npos)
        << m_Out.str();
    // With both kinds of change switched off the layout stays weak, so the reason given is the
    // minimal cut and no longer the queues.
    ASSERT_EQ(run({"suggest", project, "--relays", "none", "--antennas", "none"}), ExitDone) << m_Err.str();
    EXPECT_NE(m_Out.str().find("makes the network work: the minimal cut stays below 5 edges\n"),
              std::string::npos)
        << m_Out.str();
}

TEST_F(SuggestCommand, KindsOfChangeByName)
{
    // The list for --mountings mixes a name and an index on purpose: Node_#39 and 3 are both
    // accepted as nodes.
    const std::string project = writeTown(40, 2200);
    ASSERT_EQ(run({"suggest", project, "--json", "--relays", "roof", "--antennas", "none", "--mountings",
                   "Node_#39,3"}),
              ExitDone)
        << m_Err.str();
    const nlohmann::json plan = nlohmann::json::parse(m_Out.str());
    // New nodes may only have the roof antenna asked for, and existing nodes may only change if
    // they were listed.
    for (const auto& s : plan["suggestions"]) {
        if (s["kind"] == "newNode")
            EXPECT_EQ(s["buildingType"], BuildingRoofAntenna);
        else
            EXPECT_TRUE(s["node"] == 39 || s["node"] == 3) << s;
    }
    EXPECT_EQ(run({"suggest", project, "--relays", "tower"}), ExitUsage);
    EXPECT_NE(
        m_Err.str().find("--relays takes mountings (room, basement, cellar, external, roof or 0 to 4) or "
                         "none, not \"tower\""),
        std::string::npos)
        << m_Err.str();
    // A town of 40 has no such node. It counts as wrong usage although it takes the project to
    // find out, which is why the message can name the network.
    EXPECT_EQ(run({"suggest", project, "--mountings", "Node_#99"}), ExitUsage);
    EXPECT_NE(
        m_Err.str().find("--mountings takes all, none or nodes of network \"Town\" by name or index, not "
                         "\"Node_#99\""),
        std::string::npos)
        << m_Err.str();
}
