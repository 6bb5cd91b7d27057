#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <armadillo>

#include "analysis/comparison.h"
#include "analysis/nodeload.h"
#include "analysis/repairsuggestions.h"
#include "common/resultstable.h"
#include "results/resultrow.h"

class CNetwork;

// Everything a planning report states about one network and, when results are given, about one
// row of its run, gathered from the model and the engine so that a layout only has to draw it.
// Texts are UTF-8; node references are node indices.
struct CPlanningReport {
    struct Facts {
        std::string projectFile; // the file's name as the planner knows it
        std::string resultsFile; // empty without results
        std::string network;
        std::string date;
        std::string version;
        std::string planner; // who made the plan; empty when not known
        int frequencyBand = 1;
        int dataRate = 100;
        int minAggNodes = 1;
        int maxAggNodes = 1;
    };

    struct Node {
        bool present = true; // false for an empty slot of the node list
        std::string name;
        int serialNumber = -1;
        int buildingType = 0;
        bool aggregation = false; // as planned (the flag of the node)
        double latitude = 0.0;
        double longitude = 0.0;
        std::string customerId;
        std::string customerName; // "surname, first name"
        std::string address;      // "street, zip city"
        std::string stationAddress;
        std::string contacts;
    };

    struct Robustness {
        std::size_t minimalCutSize = 0;
        CutEdgeList cutEdges;
        std::vector<int> weakNodes;
        // For a weak layout, the changes that the weak-layout search finds to make it robust.
        std::optional<RepairPlan> repairs;
        bool robust() const;
    };

    struct ResultRow {
        int number = 0; // 1-based row of the results table
        int rank = 0;   // 0 when the rank vector has no entry for the row
        std::vector<int> aggregationNodes;
        double finalLongestQueue = 0.0;
    };

    // How one node's traffic reaches the aggregation layer in the chosen result.
    struct Route {
        int node = 0;
        int parent = -1;      // the next node towards the aggregation node; -1 for none
        int aggregation = -1; // the aggregation node reached; -1 without a route
        int hops = 0;
    };

    struct ChosenResult {
        int number = 0;
        std::vector<int> aggregationNodes;
        std::vector<Route> routes; // one per node, in node order
        std::vector<int> unreachable;
        std::vector<CResultLink> links;
        std::vector<NodeLoad> loads; // one per node; empty when the row carries no link flows
    };

    // A DI-file of the running network set against the plan.
    struct Comparison {
        std::string diFile;
        int devicesMatched = 0;
        std::vector<std::int32_t> unknownSerials;
        LinkComparison links;                  // against the model's link metrics
        std::optional<RouteComparison> routes; // against the chosen result's routes
    };

    Facts facts;
    std::vector<Node> nodes;
    // Absent for a network the engine cannot judge (fewer than two nodes, empty node slots).
    std::optional<Robustness> robustness;
    bool hasResults = false; // a results table was given (it may have no rows)
    std::vector<ResultRow> results;
    std::optional<ChosenResult> chosen;
    std::optional<Comparison> comparison;
    // The map shows the good links a result leaves unused, too.
    bool showAlternatives = false;
};

// The nodes of each area the report draws a map of when its network is too large for one legible
// map: per aggregation node of the chosen result the nodes routed to it, or without a result, per
// flagged node the nodes nearest to it. Empty for a network that one map shows legibly.
struct ReportArea {
    int aggregationNode = 0;
    std::vector<int> nodes;
};
std::vector<ReportArea> reportAreas(const CPlanningReport& report);

// Where a report's results come from: a run's table and rank vector, and the row to describe
// (0-based).
struct ReportResults {
    const ResultsTable& table;
    const arma::mat& rankVector;
    arma::uword row = 0;
    std::string fileName;
};

// A DI-file's text and the name the report gives it.
struct ReportDI {
    std::string_view text;
    std::string fileName;
};

// Gathers the report of `network`. Without results the robustness is computed from the
// network's own link metrics; with results from the chosen row's. A weak layout gets the repair
// suggestions, a DI-file the comparison (both only for a network the engine can judge). Throws
// std::invalid_argument when the results do not belong to the network (other node count) or the
// row does not exist.
CPlanningReport BuildPlanningReport(const CNetwork& network, CPlanningReport::Facts facts,
                                    const std::optional<ReportResults>& results,
                                    const std::optional<ReportDI>& di = std::nullopt);

// The route of every node for the aggregation nodes `candidate`, read from the minimum-metric
// routes the engine builds.
std::vector<CPlanningReport::Route> reportRoutes(const arma::mat& linkMetrics,
                                                 const std::vector<int>& candidate);
