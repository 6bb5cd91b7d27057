/*
 * Gathers a network, optional simulation results and an optional DI-file into one planning report,
 * and splits large networks into areas for separate maps. BuildPlanningReport fills the facts and
 * nodes first, then takes robustness, routes and links from the chosen result row, or robustness
 * alone from the network's own link metrics when no results are given. Repairs, node loads and the
 * comparison come last, because they build on those parts and need a network that can be
 * simulated. Nodes are identified by their slot index throughout, so the node list, the matrices
 * and the routes must agree in size and order.
 */
#include "display/planningreport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

#include "analysis/modelmetrics.h"
#include "analysis/plannedroutes.h"
#include "display/resultstepping.h"
#include "engine/channelparameters.h"
#include "engine/fast/fastminimalcut.h"
#include "engine/minimalcut.h"
#include "engine/parallel.h"
#include "engine/robustness.h"
#include "engine/simulationinputs.h"
#include "exchange/nodecolumns.h"
#include "model/codepage.h"
#include "model/metadatafields.h"
#include "model/network.h"
#include "model/versionheader.h"

namespace {

std::string column(const CNetworkNode& node, NodeColumn which)
{
    return cp1252ToUtf8(nodeColumnText(node, which));
}

// Non-empty parts joined by `separator`.
std::string joinedParts(const std::vector<std::string>& parts, const char* separator)
{
    // The separator goes in front of a part only once text holds something, so "A", "" and "B"
    // give "A, B" with no stray separator at either end.
    std::string text;
    for (const std::string& part : parts)
        if (!part.empty())
            text += (text.empty() ? "" : separator) + part;
    return text;
}

CPlanningReport::Node reportNode(const CNetworkNode& node)
{
    CPlanningReport::Node n;
    n.name = cp1252ToUtf8(node.name());
    n.serialNumber = node.serialNumber();
    n.buildingType = node.buildingType();
    n.aggregation = node.aggregation();
    n.latitude = node.latitude();
    n.longitude = node.longitude();
    n.customerId = column(node, NodeColumn::CustomerId);
    n.customerName =
        joinedParts({column(node, NodeColumn::Surname), column(node, NodeColumn::FirstName)}, ", ");
    // The inner join keeps postcode and city together with a space; if both are empty it yields an
    // empty part, which the outer join skips.
    n.address =
        joinedParts({column(node, NodeColumn::Street),
                     joinedParts({column(node, NodeColumn::ZipCode), column(node, NodeColumn::City)}, " ")},
                    ", ");
    n.stationAddress = column(node, NodeColumn::StationAddress);
    std::vector<std::string> contacts;
    for (const ContactEntry& entry : splitContacts(column(node, NodeColumn::Contacts)))
        contacts.push_back(entry.description + ": " + entry.address);
    n.contacts = joinedParts(contacts, "; ");
    return n;
}

// The network's own link metrics, as a run computes them before its robustness check.
arma::mat networkLinkMetrics(const CNetwork& network)
{
    return modelLinkMetrics(network, nominalChannelParameters(network.frequencyBand()));
}

CPlanningReport::Robustness robustnessOf(const arma::mat& linkMetrics)
{
    CPlanningReport::Robustness r;
    // Edge for edge the cut of the graph library, on every core: the reference search takes
    // minutes at a few thousand nodes.
    r.cutEdges = ComputeMinimalCutFast(linkMetrics, goodLinkLimit, defaultEngineThreads());
    // The cut's size is also the input of the search for weak nodes, so the cut has to be computed
    // first.
    r.minimalCutSize = r.cutEdges.size();
    for (arma::uword node : weakNodes(linkMetrics, r.minimalCutSize))
        r.weakNodes.push_back(static_cast<int>(node));
    return r;
}

bool judgeable(const CNetwork& network)
{
    // A single node has no pair to separate, so the question of a cut needs at least two.
    return network.nodeCount() >= 2 && simulationObstacle(network) == SimulationObstacle::None;
}

arma::urowvec nodeVector(const std::vector<int>& nodes)
{
    // The cast to an unsigned index would turn a negative node into a huge one, so callers must
    // pass indices that are not negative; addResults checks them before it gets here.
    arma::urowvec v(nodes.size());
    for (size_t k = 0; k < nodes.size(); ++k)
        v(k) = static_cast<arma::uword>(nodes[k]);
    return v;
}

// Links are compared with the metrics of the network itself, routes with those of the chosen
// result. Without a chosen result the routes stay unset; with one, chosenMetrics must not be null.
CPlanningReport::Comparison comparisonOf(const CNetwork& network, const ReportDI& file,
                                         const std::optional<CPlanningReport::ChosenResult>& chosen,
                                         const arma::mat* chosenMetrics)
{
    const DIMeasurements di = measureDI(file.text, network);
    CPlanningReport::Comparison c;
    c.diFile = file.fileName;
    c.devicesMatched = di.devicesMatched();
    c.unknownSerials = di.unknownSerials;
    c.links = compareLinks(di, networkLinkMetrics(network));
    if (chosen)
        c.routes = compareRoutes(di, plannedRoutes(*chosenMetrics, nodeVector(chosen->aggregationNodes)));
    return c;
}

} // namespace

bool CPlanningReport::Robustness::robust() const
{
    return minimalCutSize >= robustDegree;
}

std::vector<CPlanningReport::Route> reportRoutes(const arma::mat& linkMetrics,
                                                 const std::vector<int>& candidate)
{
    const std::vector<NodeRoute> planned = plannedRoutes(linkMetrics, nodeVector(candidate));
    std::vector<CPlanningReport::Route> routes;
    routes.reserve(planned.size());
    for (std::size_t node = 0; node < planned.size(); ++node) {
        const NodeRoute& r = planned[node];
        // The position in the planned list is the node's index. A negative hop count is reported
        // as 0, so an unreachable node is told by its negative aggregation and not by its hops.
        routes.push_back({static_cast<int>(node), r.parent, r.aggregation, std::max(r.hops, 0)});
    }
    return routes;
}

namespace {

// The ranked rows, the chosen row's robustness, routes and links.
void addResults(CPlanningReport& report, const CNetwork& network, const ReportResults& results)
{
    const ResultsTable& table = results.table;
    // Set before the empty check, so a results table without rows still counts as results, though
    // it leaves the report with neither robustness nor a chosen result.
    report.hasResults = true;
    report.facts.resultsFile = results.fileName;
    if (table.rowCount() == 0)
        return;
    const auto nodeCount = static_cast<arma::uword>(network.nodeCount());
    // The link metrics must be square with one row per node slot, since everything below uses node
    // indices to address them.
    if (table.columnCount() < kResultsColumnCount || table(0, ColumnLinkMetrics).n_rows != nodeCount
        || table(0, ColumnLinkMetrics).n_cols != nodeCount)
        throw std::invalid_argument("the results were computed for another network of "
                                    + std::to_string(table(0, ColumnLinkMetrics).n_rows) + " nodes, not "
                                    + std::to_string(nodeCount));
    // results.row counts from 0 while the message counts from 1: row 3 of a table with 3 rows is
    // reported as result 4 among 3.
    if (results.row >= table.rowCount())
        throw std::invalid_argument("there is no result " + std::to_string(results.row + 1) + " among "
                                    + std::to_string(table.rowCount()));

    for (arma::uword row = 0; row < table.rowCount(); ++row) {
        CPlanningReport::ResultRow r;
        r.number = static_cast<int>(row + 1);
        // Rows beyond the end of the rank vector get rank 0.
        r.rank = row < results.rankVector.n_elem ? static_cast<int>(results.rankVector(row)) : 0;
        r.aggregationNodes = aggregationIndices(table(row, ColumnApIndices));
        // An empty queue cell has no element to read and is reported as 0.
        r.finalLongestQueue =
            table(row, ColumnFinalLongestQueue).is_empty() ? 0.0 : table(row, ColumnFinalLongestQueue)(0);
        report.results.push_back(r);
    }

    const arma::uword row = results.row;
    const arma::mat& linkMetrics = table(row, ColumnLinkMetrics);
    if (nodeCount >= 2)
        report.robustness = robustnessOf(linkMetrics);
    CPlanningReport::ChosenResult chosen;
    chosen.number = static_cast<int>(row + 1);
    chosen.aggregationNodes = report.results[row].aggregationNodes;
    // These indices come from the results table, so they are checked against the network before
    // reportRoutes converts them to unsigned values.
    for (int a : chosen.aggregationNodes)
        if (a < 0 || static_cast<arma::uword>(a) >= nodeCount)
            throw std::invalid_argument("result " + std::to_string(row + 1) + " names node "
                                        + std::to_string(a) + ", which the network does not have");
    chosen.routes = reportRoutes(linkMetrics, chosen.aggregationNodes);
    // A negative aggregation index means that the route leads to no aggregation node.
    for (const CPlanningReport::Route& route : chosen.routes)
        if (route.aggregation < 0)
            chosen.unreachable.push_back(route.node);
    chosen.links = BuildResultLinkList(linkMetrics, table.linkFlows(row), network);
    report.chosen = std::move(chosen);
}

} // namespace

CPlanningReport BuildPlanningReport(const CNetwork& network, CPlanningReport::Facts facts,
                                    const std::optional<ReportResults>& results,
                                    const std::optional<ReportDI>& di)
{
    CPlanningReport report;
    report.facts = std::move(facts);
    report.facts.network = cp1252ToUtf8(network.name());
    report.facts.version = GetProgramVersion();
    report.facts.frequencyBand = network.frequencyBand();
    report.facts.dataRate = network.dataRate();
    report.facts.minAggNodes = network.minAggNodes();
    report.facts.maxAggNodes = network.maxAggNodes();
    // One entry per slot, so that entry k is node k of the matrices and the routes.
    for (int i = 0; i < network.nodeCount(); ++i) {
        CPlanningReport::Node entry;
        // A null slot keeps this placeholder, marked as not present, so that the nodes after it do
        // not move up.
        entry.present = false;
        const CNetworkNode* node = network.node(i);
        report.nodes.push_back(node ? reportNode(*node) : entry);
    }

    // Points into the caller's results table instead of copying the matrix; it stays null unless
    // addResults has set report.chosen.
    const arma::mat* chosenMetrics = nullptr;
    if (results) {
        addResults(report, network, *results);
        if (report.chosen)
            chosenMetrics = &results->table(results->row, ColumnLinkMetrics);
    } else if (judgeable(network)) {
        report.robustness = robustnessOf(networkLinkMetrics(network));
    }
    // The analyses below read the network's nodes one by one and its channel model.
    if (!judgeable(network))
        return report;
    // The robustness above may stem from a result row, while suggestRepairs looks at the network
    // itself. The two verdicts can differ, so repairs are attached only when both find the network
    // not robust.
    if (report.robustness && !report.robustness->robust())
        if (RepairPlan plan = suggestRepairs(network); !plan.robustBefore())
            report.robustness->repairs = std::move(plan);
    if (report.chosen) {
        const arma::sp_mat flows = results->table.linkFlows(results->row);
        // Loads are left out when the flow matrix does not have the shape of the link metrics, as
        // the two are read together.
        if (flows.n_rows == chosenMetrics->n_rows && flows.n_cols == chosenMetrics->n_cols)
            report.chosen->loads = computeNodeLoad(network, *chosenMetrics, flows, BatteryProfile{});
    }
    // Runs after addResults, because the chosen result decides whether routes can be compared as
    // well as links.
    if (di)
        report.comparison = comparisonOf(network, *di, report.chosen, chosenMetrics);
    return report;
}

// Each area is an aggregation node with the nodes assigned to it: by route when the report has a
// chosen result, otherwise by distance to the nodes marked as aggregation. An empty list means
// that no split is made, either because the network is small enough or because there is no
// aggregation node.
std::vector<ReportArea> reportAreas(const CPlanningReport& report)
{
    // Beyond this many nodes their names no longer fit beside them on one page.
    constexpr int kNodesOnOneMap = 60;
    constexpr std::size_t kMostAreas = 24;
    int present = 0;
    for (const CPlanningReport::Node& node : report.nodes)
        present += node.present ? 1 : 0;
    // 60 present nodes still share one map; 61 are split.
    if (present <= kNodesOnOneMap)
        return {};
    std::vector<ReportArea> areas;
    // Holds for each node the position of its area in areas, with -1 for none.
    std::vector<int> areaOf(report.nodes.size(), -1);
    if (report.chosen) {
        for (int a : report.chosen->aggregationNodes)
            areas.push_back({a, {}});
        // An unreachable node has a negative aggregation, which matches no area, so it keeps -1.
        for (const CPlanningReport::Route& r : report.chosen->routes)
            for (std::size_t k = 0; k < areas.size(); ++k)
                if (areas[k].aggregationNode == r.aggregation)
                    areaOf[static_cast<std::size_t>(r.node)] = static_cast<int>(k);
    } else {
        for (std::size_t i = 0; i < report.nodes.size(); ++i)
            if (report.nodes[i].present && report.nodes[i].aggregation)
                areas.push_back({static_cast<int>(i), {}});
        // Nearest by the planar distance of small areas, in degrees scaled to the latitude.
        for (std::size_t i = 0; i < report.nodes.size(); ++i) {
            const CPlanningReport::Node& n = report.nodes[i];
            if (!n.present)
                continue;
            double best = std::numeric_limits<double>::max();
            for (std::size_t k = 0; k < areas.size(); ++k) {
                const CPlanningReport::Node& a =
                    report.nodes[static_cast<std::size_t>(areas[k].aggregationNode)];
                // A degree of longitude shrinks with the cosine of the latitude: at 60 degrees
                // north, 0.02 degrees of longitude count as 0.01.
                const double dx =
                    (n.longitude - a.longitude) * std::cos(a.latitude * std::numbers::pi / 180.0);
                const double dy = n.latitude - a.latitude;
                // Squared distances order the same way as distances, so no root is needed. The
                // strict comparison leaves a tie with the area listed first.
                if (const double d = dx * dx + dy * dy; d < best) {
                    best = d;
                    areaOf[i] = static_cast<int>(k);
                }
            }
        }
    }
    // The first 24 areas are kept in their order. areaOf may still point past them, which the
    // bound check below catches, so nodes of a dropped area appear in no list.
    if (areas.size() > kMostAreas)
        areas.resize(kMostAreas);
    // Walking the nodes by index leaves each area's list in ascending order.
    for (std::size_t i = 0; i < areaOf.size(); ++i)
        if (areaOf[i] >= 0 && static_cast<std::size_t>(areaOf[i]) < areas.size())
            areas[static_cast<std::size_t>(areaOf[i])].nodes.push_back(static_cast<int>(i));
    return areas;
}
