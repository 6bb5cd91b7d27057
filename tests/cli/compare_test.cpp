/*
 * Runs calibrate, simulate, suggest and compare in-process on layouts whose reports are known in
 * advance, so the output can be checked against what made the input. A network is saved as a
 * project file, a DI-file describing it is written into the same folder, and the commands' JSON or
 * text is examined. Project, DI-file and results file must come from the same town, so the order
 * in which they are written matters. The last test breaks that match on purpose and expects an
 * exit status and a message.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../analysis/layoutfixture.h"
#include "analysis/digenerator.h"
#include "analysis/modelmetrics.h"
#include "analysis/plannedroutes.h"
#include "clifixture.h"
#include "engine/simulationinputs.h"
#include "engine/towngenerator.h"
#include "model/network.h"
#include "model/networksmap.h"
#include "model/projectfile.h"
#include "model/safefile.h"
#include "model/veloradoc.h"
#include "results/resultsfile.h"

namespace {

using Json = nlohmann::json;

class PlanCommands : public CliFixture {
protected:
    // A generated town of `nodes` nodes saved as town.rfp; the network stays for making DI-files.
    void writeTown(int nodes, unsigned seed)
    {
        // The layout is generated twice because the document takes ownership of the first network
        // while the test still needs one for making reports. This relies on the generator giving
        // the same town for the same layout and seed.
        TownLayout layout;
        layout.nodeCount = nodes;
        layout.flaggedCount = 3;
        layout.seed = seed;
        auto network = generateTownNetwork(layout);
        m_Network = generateTownNetwork(layout);
        CVeloraDoc doc;
        // The name is copied before the network is moved away: read inside the same call, it could
        // meet an emptied pointer.
        const std::string key = network->name();
        doc.SetCurrentNetwork(doc.ensureNetworks().insert(key, std::move(network)));
        OnSaveDocument(doc, path("town.rfp"));
    }

    // The DI-file of the town running on `channel`, every device listing every neighbour.
    std::string writeReports(const ChannelParameters& channel, const arma::urowvec& aggregation)
    {
        return write("town_DAG.csv", generateDIText(*m_Network, modelLinkMetrics(*m_Network, channel),
                                                    aggregation, m_Network->nodeCount()));
    }

    Json runJson(const std::vector<std::string>& args)
    {
        // EXPECT, because gtest's ASSERT macros return without a value and cannot stand in a
        // function that returns Json. Both streams keep this run's text for later checks.
        EXPECT_EQ(run(args), 0) << m_Err.str();
        return Json::parse(m_Out.str());
    }

    // Null until writeTown has run, so writeReports must come after it.
    std::unique_ptr<CNetwork> m_Network;
};

} // namespace

TEST_F(PlanCommands, CalibrateRecoversTheModelAndSimulateAndCompareUseIt)
{
    writeTown(100, 2);
    // The channel to be recovered differs from the nominal one in two places, entry 0 of the
    // attenuation and the exponent (3.3 for 3.5). A calibration that merely returned its starting
    // values would fail the exponent check below.
    ChannelParameters truth = nominalChannelParameters(kBand869MHz);
    truth.buildingAttenuationDb[0] += 6;
    truth.pathLossExponent = 3.3;
    const std::string di = writeReports(truth, aggregationNodeIndices(*m_Network));

    const Json calibration =
        runJson({"calibrate", path("town.rfp"), di, "--json", "-o", path("town.calibration.json")});
    for (int t = 0; t < 5; ++t)
        if (calibration["used"][t]) {
            EXPECT_NEAR(calibration["parameters"]["buildingAttenuationDb"][t].get<double>(),
                        truth.buildingAttenuationDb[t], 1.0);
        }
    EXPECT_NEAR(calibration["parameters"]["pathLossExponent"].get<double>(), 3.3, 0.1);
    EXPECT_EQ(calibration["nominal"]["pathLossExponent"], 3.5);
    EXPECT_GT(calibration["links"].get<int>(), 100);
    EXPECT_LT(calibration["before"]["agreement"].get<double>(), 0.98);
    EXPECT_GE(calibration["after"]["agreement"].get<double>(), 0.98);
    EXPECT_EQ(m_Out.str().find('\n'), m_Out.str().size() - 1); // one line
    EXPECT_EQ(calibration["file"], path("town.rfp"));
    Json saved = calibration;
    saved.erase("file");
    EXPECT_EQ(Json::parse(read("town.calibration.json")), saved); // the file is the same object
    EXPECT_NE(m_Err.str().find("wrote"), std::string::npos);

    // The calibration beside the project is taken unless the nominal model is asked for.
    const Json nominal = runJson({"simulate", path("town.rfp"), "--json", "-q", "--calibration", "nominal"});
    // No calibration is named here, so the flag turns true only if simulate finds the file that
    // calibrate put beside town.rfp.
    const Json calibrated = runJson({"simulate", path("town.rfp"), "--json", "-q"});
    EXPECT_FALSE(nominal["calibrated"]);
    EXPECT_TRUE(calibrated["calibrated"]);
    // This depends on the town chosen: with another size or seed both models could give the same
    // cut.
    EXPECT_NE(nominal["minimalCutSize"], calibrated["minimalCutSize"]);
    // So do the suggestions, whose layout is the calibrated one.
    for (const auto& [option, run] : {std::pair{"nominal", nominal}, std::pair{"", calibrated}}) {
        // Inside the loop, run is the JSON of the matching simulation and hides the fixture's
        // method of that name.
        std::vector<std::string> args{"suggest", path("town.rfp"), "--json", "--max-changes", "1"};
        if (*option)
            args.insert(args.end(), {"--calibration", option});
        EXPECT_EQ(runJson(args)["minimalCutBefore"], run["minimalCutSize"]) << option;
    }

    // Nominal must be asked for, as the calibration file still lies beside the project. Links
    // usable on one side alone are the disagreements, and calibrating must lower their sum.
    const Json before = runJson({"compare", path("town.rfp"), di, "--json", "--calibration", "nominal"});
    const Json after =
        runJson({"compare", path("town.rfp"), di, "--json", "--calibration", path("town.calibration.json")});
    EXPECT_TRUE(after["calibrated"]);
    EXPECT_GT(before["links"]["onlyMeasured"].get<int>() + before["links"]["onlyPredicted"].get<int>(),
              after["links"]["onlyMeasured"].get<int>() + after["links"]["onlyPredicted"].get<int>());
    EXPECT_GE(after["links"]["agreement"].get<double>(), 0.98);
}

// A row of rooms 3 m apart that report each other badly: calibrate holds the exponent at the
// limit of a calibration, says that the reports cannot pin it, and simulate takes the file.
TEST_F(PlanCommands, CalibrateWritesOnlyWhatItsReaderTakes)
{
    ReportingRow row = reportingRow(3.0);
    CVeloraDoc doc;
    const std::string key = row.network->name();
    doc.SetCurrentNetwork(doc.ensureNetworks().insert(key, std::move(row.network)));
    OnSaveDocument(doc, path("row.rfp"));
    write("row_DAG.csv", row.di);

    ASSERT_EQ(run({"calibrate", path("row.rfp"), path("row_DAG.csv"), "-o", path("row.json")}), 0)
        << m_Err.str();
    EXPECT_NE(m_Out.str().find("path-loss exponent: 3.50 -> 10.00 (the reports cannot pin it down"),
              std::string::npos)
        << m_Out.str();
    const Json saved = Json::parse(read("row.json"));
    EXPECT_EQ(saved["atLimit"]["pathLossExponent"], true);
    // The reader must accept an exponent lying exactly on the limit, or it would refuse what
    // calibrate itself has written.
    EXPECT_EQ(run({"simulate", path("row.rfp"), "-q", "--json", "--calibration", path("row.json")}), 0)
        << m_Err.str();
}

// A DI-file made from a row of the plan's results: every device has its planned parent, whether the
// routes come from that results file or from a fresh simulation; the links match their rounding.
TEST_F(PlanCommands, CompareAgainstThePlanItself)
{
    writeTown(40, 5);
    ASSERT_EQ(run({"simulate", path("town.rfp"), "-q", "-o", path("town.rfr")}), 0) << m_Err.str();
    const LoadedResults results = loadResultsFile(path("town.rfr"));
    const arma::uword best = bestResultRow(results.rankVector);
    // The reports come from the planned metrics of the best row, with that row's own aggregation
    // nodes, not from a channel model. The row index counts from 0 and --row from 1, hence the + 1
    // below.
    const std::string di =
        write("plan_DAG.csv",
              generateDIText(*m_Network, results.table(best, ColumnLinkMetrics),
                             arma::conv_to<arma::urowvec>::from(results.table(best, ColumnApIndices))));
    const std::string row = std::to_string(best + 1);
    // Three ways to the same plan: simulate afresh, leave the choice of row to compare, or name
    // the row. The checks are shared, so the default row has to route like the best one.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"compare", path("town.rfp"), di, "--json"},
          {"compare", path("town.rfp"), di, "--json", "--results", path("town.rfr")},
          {"compare", path("town.rfp"), di, "--json", "--results", path("town.rfr"), "--row", row}}) {
        const Json c = runJson(args);
        EXPECT_EQ(c["network"], "Town");
        EXPECT_EQ(c["devicesMatched"], 40);
        EXPECT_TRUE(c["unknownSerials"].empty());
        EXPECT_EQ(c["routes"]["compared"], 40);
        EXPECT_EQ(c["routes"]["sameParent"], 40);
        EXPECT_EQ(c["routes"]["sameHops"], 40);
        EXPECT_TRUE(c["routes"]["nodes"].empty());
        EXPECT_EQ(c["links"]["onlyMeasured"], 0);
        EXPECT_EQ(c["links"]["reported"], c["links"]["bothUsable"]);
        EXPECT_EQ(c["links"]["items"].size(), c["links"]["reported"].get<std::size_t>());
        // Reports come in steps of 1/128, so rounding shifts a metric by at most 1/256. At the
        // smallest link metric, 1, that is log2(1 + 1/256), about 0.0056, which stays below 0.01.
        EXPECT_LT(c["links"]["p90AbsLog2Ratio"].get<double>(), 0.01);
        const Json& item = c["links"]["items"][0];
        EXPECT_EQ(item["fromName"], "Node_#" + std::to_string(item["from"].get<int>()));
    }
    // Another row routes to another aggregation node: those devices are listed with both parents.
    if (results.table.rowCount() > 1) {
        // Picks a valid row other than the best: row 2 if the best is the first, otherwise row 1.
        // With a single row there would be none.
        const std::string other = best == 0 ? "2" : "1";
        const Json c = runJson(
            {"compare", path("town.rfp"), di, "--json", "--results", path("town.rfr"), "--row", other});
        EXPECT_LT(c["routes"]["sameParent"].get<int>(), 40);
        EXPECT_FALSE(c["routes"]["nodes"].empty());
        for (const Json& node : c["routes"]["nodes"])
            EXPECT_TRUE(node["plannedParent"] != node["realParent"]
                        || node["plannedHops"] != node["realHops"]);
    }
    ASSERT_EQ(run({"compare", path("town.rfp"), di}), 0);
    EXPECT_NE(m_Out.str().find("40 devices, 40 with the same parent, 40 with the same hop count"),
              std::string::npos)
        << m_Out.str();
}

TEST_F(PlanCommands, RefusesWhatDoesNotFit)
{
    writeTown(20, 7);
    const std::string di =
        writeReports(nominalChannelParameters(kBand869MHz), aggregationNodeIndices(*m_Network));
    ASSERT_EQ(run({"simulate", path("town.rfp"), "-q", "-o", path("town.rfr")}), 0);
    write("band169.json", R"({"frequencyBand": 0, "parameters": {"buildingAttenuationDb": [14, 8, 14, 0, 0],
                             "pathLossExponent": 3.5}})");
    // The outer closing brace is left out, so parsing itself fails.
    write("broken.json",
          R"({"parameters": {"buildingAttenuationDb": [10, 20, 40, 0, 0], "pathLossExponent": 3.5})");
    // The 21-node town is written over town.rfp, copied to other.rfp, and then replaced by the
    // 20-node town again. Without the last call, town.rfp and m_Network would no longer fit the
    // DI-file and town.rfr made above.
    writeTown(21, 7);
    write("other.rfp", read("town.rfp"));
    writeTown(20, 7);

    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    // Status 1 means the command line is wrong in itself, 2 that a file is missing, broken or does
    // not fit. The limits in the messages follow from this town, whose results have three rows.
    const Case cases[] = {
        {{"compare", path("town.rfp"), di, "--row", "1"}, 1, "--row needs --results"},
        {{"compare", path("town.rfp"), di, "--results", path("town.rfr"), "--row", "9"},
         2,
         "town.rfr holds results 1 to 3, not 9"},
        {{"compare", path("other.rfp"), di, "--results", path("town.rfr")}, 2, "network has 20 nodes"},
        {{"compare", path("town.rfp"), path("missing.csv")}, 2, "missing.csv"},
        {{"calibrate", path("town.rfp")}, 1, "give one project file (.rfp) and one DI-file (.csv)"},
        {{"simulate", path("town.rfp"), "--calibration", path("band169.json")}, 2, "another frequency band"},
        {{"compare", path("town.rfp"), di, "--calibration", path("broken.json")}, 2, "byte"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.args), c.status) << c.args[0] << " " << c.message;
        EXPECT_NE(m_Err.str().find(c.message), std::string::npos) << m_Err.str();
    }
    // A DI-file with serial numbers the project does not know: told, and the rest compared.
    const std::string stranger = write("stranger.csv", read("town_DAG.csv") + "9999;1;1/128;\n");
    // runJson expects status 0, so an unknown serial must not stop the comparison. The warning
    // goes to the error stream, which keeps standard output parseable.
    const Json c = runJson({"compare", path("town.rfp"), stranger, "--json"});
    EXPECT_EQ(c["unknownSerials"], Json::array({9999}));
    EXPECT_NE(m_Err.str().find("ID=9999"), std::string::npos);
}
