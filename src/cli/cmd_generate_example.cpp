// velora generate-example: the sample project and DI-file in examples/, made from a generated
// town: a robust layout with a few flagged aggregation nodes, customer metadata for every node,
// and the DAG information such a network would report once it runs.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <system_error>

#include "analysis/digenerator.h"
#include "analysis/layoutcut.h"
#include "cli/clicommand.h"
#include "engine/channelmodel.h"
#include "engine/fast/fastminimalcut.h"
#include "engine/linkmetrics.h"
#include "engine/minimalcut.h"
#include "engine/parallel.h"
#include "engine/simulationinputs.h"
#include "engine/simulationparameters.h"
#include "engine/towngenerator.h"
#include "model/buildingtype.h"
#include "model/networksmap.h"
#include "model/projectfile.h"
#include "model/safefile.h"
#include "model/veloradoc.h"

namespace {

constexpr std::size_t kRobustCut = 5;
// A small town is robust for one seed or another; a large one almost never by chance (one of many
// houses ends up alone in a cellar), so after a few seeds the first town is mended instead.
constexpr int kSeedNodes = 2400;
constexpr int kMendingRounds = 50;

arma::mat linkMetricsOf(const CNetwork& network, unsigned threads)
{
    const SimulationInputs inputs = buildSimulationInputs(network);
    const SimulationParameters params = makeSimulationParameters(inputs.bandwidthHz);
    return ComputeLinkMetrics(
        ComputeChannelMatrix(inputs.nodePositions, inputs.nodeAttenuations, inputs.nodeTypes, threads),
        params, threads);
}

// Gives the houses cut off from the rest of the town an external antenna, and a roof antenna where
// they have one already, until the town is robust. False when that does not make it robust.
bool mendTown(CNetwork& network, arma::mat& metrics, unsigned threads)
{
    for (int round = 0; round < kMendingRounds; ++round) {
        const CutEdgeList cut = ComputeMinimalCutFast(metrics, goodLinkLimit, threads);
        if (cut.size() >= kRobustCut)
            return true;
        const std::vector<char> weak = weakPartOf(metrics, cut);
        bool changed = false;
        for (int i = 0; i < network.nodeCount(); ++i) {
            CNetworkNode& node = *network.node(i);
            const int type = node.buildingType();
            if (!weak[static_cast<std::size_t>(i)] || type == BuildingRoofAntenna)
                continue;
            node.setBuildingType(type == BuildingExternalAntenna ? BuildingRoofAntenna
                                                                 : BuildingExternalAntenna);
            changed = true;
        }
        if (!changed)
            return false;
        metrics = linkMetricsOf(network, threads);
    }
    return false;
}

// Customer records as a utility would keep them (text in Windows-1252).
void fillMetadata(CNetwork& network)
{
    static const char* const streets[] = {"Lindenstra\xDF"
                                          "e",
                                          "Am Anger",
                                          "Bahnhofstra\xDF"
                                          "e",
                                          "Kirchweg", "M\xFChlbach"};
    static const char* const surnames[] = {"Huber",
                                           "Wagner",
                                           "Becker",
                                           ("Sch\xE4"
                                            "fer"),
                                           "Krause",
                                           "Lang",
                                           "Vogel",
                                           "Roth"};
    for (int i = 0; i < network.nodeCount(); ++i) {
        CMetaDataOb md = network.node(i)->metaData();
        const std::string number = std::to_string(3 + 2 * i);
        md.SetAt("154", "K-" + std::to_string(40100 + i));
        md.SetAt("155", std::string(surnames[i % 8]) + ",Haus " + number);
        md.SetAt("157", std::string(streets[i % 5]) + " " + number + ";85354;Freising");
        md.SetAt("156",
                 "Mobile:0171 55" + std::to_string(1000 + i) + ";Email:haus" + number + "@example.org;");
        md.SetAt("158", std::to_string(i / 8 + 1)); // station addresses are digits
        md.SetAt("159", i % 7 == 6 ? "0" : "1");
        network.node(i)->setMetaData(md);
    }
}

// A district of this size takes about 80 GB for its matrices; beyond it a mistyped number.
constexpr int kMaxExampleNodes = 100000;

struct GenerateExampleOptions {
    std::string folder;
    std::string nodes = "24";
    std::string flagged = "3";
    std::string seed = "11";
};

int runGenerateExample(const GenerateExampleOptions& o, std::ostream& out, std::ostream&)
{
    TownLayout layout;
    layout.centreLatitude = 48.4029;
    layout.centreLongitude = 11.7489;
    try {
        layout.nodeCount = std::stoi(o.nodes);
        layout.flaggedCount = std::stoi(o.flagged);
        layout.seed = static_cast<unsigned>(std::stoul(o.seed));
    } catch (const std::exception&) {
        throw CliFailure(ExitUsage, "--nodes, --flagged and --seed take whole numbers");
    }
    if (layout.nodeCount < 2 || layout.nodeCount > kMaxExampleNodes || layout.flaggedCount < 1)
        throw CliFailure(ExitUsage, "give 2 to " + std::to_string(kMaxExampleNodes)
                                        + " nodes and at least one flagged node");
    const std::string& folder = o.folder;
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made)
        throw CliFailure(ExitBadInput, "cannot create the folder " + folder + ": " + made.message());

    // The first town from the seed on whose layout passes the robustness check, or else the first
    // town mended.
    const unsigned threads = defaultEngineThreads();
    const int seeds = std::clamp(kSeedNodes / layout.nodeCount, 1, 100);
    const unsigned firstSeed = layout.seed;
    std::unique_ptr<CNetwork> network;
    arma::mat metrics;
    for (int attempt = 0; attempt < seeds; ++attempt, ++layout.seed) {
        network = generateTownNetwork(layout);
        metrics = linkMetricsOf(*network, threads);
        if (minimalCutSize(metrics) >= kRobustCut)
            break;
        network.reset();
    }
    if (!network) {
        layout.seed = firstSeed;
        network = generateTownNetwork(layout);
        metrics = linkMetricsOf(*network, threads);
        if (!mendTown(*network, metrics, threads))
            throw CliFailure(ExitSimulationFailed, "no robust town found for these settings");
    }
    network->setName("Freising-Nord");
    fillMetadata(*network);
    const std::string di =
        generateDIText(*network, metrics, aggregationNodeIndices(*network), kReportedNeighbours, threads);

    CVeloraDoc doc;
    const std::string key = network->name();
    CNetwork* added = doc.ensureNetworks().insert(key, std::move(network));
    doc.SetCurrentNetwork(added);
    OnSaveDocument(doc, folder + "/town.rfp");
    writeFileSafely(folder + "/town_DAG.csv", di);
    out << "Wrote " << folder << "/town.rfp (" << added->nodeCount() << " nodes, seed " << layout.seed
        << ") and " << folder << "/town_DAG.csv.\n";
    return ExitDone;
}

CliDefinition defineGenerateExample()
{
    auto o = std::make_shared<GenerateExampleOptions>();
    std::vector<CliOption> options{
        {.names = "FOLDER",
         .kind = CliKind::Text,
         .description = "The folder for town.rfp and town_DAG.csv",
         .target = &o->folder,
         .required = true},
        // Whole numbers, checked by the command itself with the sentence that names all three.
        {.names = "--nodes",
         .kind = CliKind::Text,
         .description = "Nodes of the town, 2 to 100000",
         .target = &o->nodes,
         .valueName = "N"},
        {.names = "--flagged",
         .kind = CliKind::Text,
         .description = "Nodes flagged as aggregation nodes",
         .target = &o->flagged,
         .valueName = "K"},
        {.names = "--seed",
         .kind = CliKind::Text,
         .description = "The first seed tried for the layout",
         .target = &o->seed,
         .valueName = "S"},
    };
    return {options, [o](std::ostream& out, std::ostream& err) { return runGenerateExample(*o, out, err); }};
}

const CliRegistration reg{{"generate-example", "Make the sample project and DI-file of a generated town",
                           "give the output folder", &defineGenerateExample}};

} // namespace
