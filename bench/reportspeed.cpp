// The planning report of generated towns: the time to gather it and the time to lay it out and
// write the PDF, with customer records on every node and the first flagged node's routes. Every
// node has an external antenna, so that the town is robust and the times are the report's, not
// those of the repair search a weak layout gets.
//
//   velora_bench_report [--nodes N]... [--output FOLDER]

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <QDir>
#include <QString>

#include "../tests/support/oneresultrow.h"
#include "display/planningreport.h"
#include "engine/simulationinputs.h"
#include "engine/towngenerator.h"
#include "model/buildingtype.h"
#include "model/network.h"
#include "report/headlessgui.h"
#include "report/planningreportwriter.h"
#include "strings/localizedstring.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void customerRecords(CPlanningReport& report)
{
    for (size_t i = 0; i < report.nodes.size(); ++i) {
        CPlanningReport::Node& node = report.nodes[i];
        const std::string house = std::to_string(2 * i + 3);
        node.customerId = "K-" + std::to_string(40100 + i);
        node.customerName = "Huber, Haus " + house;
        node.address = "Lindenstraße " + house + ", 85354 Freising";
        node.stationAddress = std::to_string(1 + i / 8);
        node.contacts = "Email: haus" + house + "@example.org; Mobile: 0171 55" + std::to_string(1000 + i);
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<int> sizes;
    QString folder = QDir::tempPath();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--nodes") == 0 && i + 1 < argc)
            sizes.push_back(std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--output") == 0 && i + 1 < argc)
            folder = QString::fromLocal8Bit(argv[++i]);
        else {
            std::fprintf(stderr, "usage: velora_bench_report [--nodes N]... [--output FOLDER]\n");
            return 1;
        }
    }
    if (sizes.empty())
        sizes = {300, 1000, 3000};
    const CHeadlessGui gui;
    SetLanguage("eng");
    std::printf("%8s %6s %12s %12s\n", "nodes", "cut", "gather (s)", "write (s)");
    for (int nodes : sizes) {
        const auto network = generateTownNetwork({.nodeCount = nodes, .flaggedCount = 10, .seed = 7});
        for (int i = 0; i < network->nodeCount(); ++i)
            network->node(i)->setBuildingType(BuildingExternalAntenna);
        // The first flagged node as aggregation node.
        const arma::urowvec flagged = aggregationNodeIndices(*network);
        const ResultsTable table = oneResultRow(*network, flagged.is_empty() ? 0 : flagged(0));
        const arma::mat rank{1.0};
        auto start = Clock::now();
        CPlanningReport report = BuildPlanningReport(*network, {}, ReportResults{table, rank, 0, "town.rfr"});
        const double gather = secondsSince(start);
        customerRecords(report);
        const QString pdf = QDir(folder).filePath(QStringLiteral("velora_bench_report_%1.pdf").arg(nodes));
        start = Clock::now();
        const QString error = writePlanningReport(pdf, report, {});
        const double write = secondsSince(start);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 2;
        }
        std::printf("%8d %6zu %12.2f %12.2f\n", nodes,
                    report.robustness ? report.robustness->minimalCutSize : std::size_t{0}, gather, write);
        std::fflush(stdout);
    }
    return 0;
}
