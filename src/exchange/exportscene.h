#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "common/drawlinks.h"
#include "common/resultstable.h"

class CNetwork;

// A scene that cannot be built from what was read: no such network or row, or results that do
// not fit their network.
class ExportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One line as the map draws it, with what it stands for when that is known.
struct ExportLink {
    _tagDrawLink drawn; // ends, colour and width exactly as on the map
    int from = -1;      // node indices of the ends; -1 when not known
    int to = -1;
    std::optional<double> quality; // link quality value (1.0 best), the better of both directions
    std::optional<double> flow;    // traffic on the pair in bit/s, the mean of both directions
};

// The simulation result a scene shows.
struct ExportResult {
    int row = 0; // 0-based row of the results table
    int rowCount = 0;
    double rank = 0.0; // rank by finalLongestQueue alone
    double finalLongestQueue = 0.0;
};

// The layers of a GIS export: the nodes as points, the drawn links as lines.
enum class GisLayer { Nodes, Links };

// What a map shows of one network: its nodes, the drawn links, the nodes shown as aggregation
// nodes and those marked as hazards, and the result behind the links, if any. The exports to GIS
// formats write a scene, so the window and the command-line tool write the same thing.
struct ExportScene {
    const CNetwork* network = nullptr; // not owning
    std::vector<ExportLink> links;
    // Empty: the nodes show their own aggregation flag, as markers do until a result is drawn.
    std::vector<std::int32_t> aggregationNodes;
    std::vector<std::int32_t> hazardNodes;
    std::optional<ExportResult> result;

    // Whether node `index` is shown as an aggregation node / marked as a hazard.
    bool showsAggregation(int index) const;
    bool showsHazard(int index) const;
    // Whether the scene has a layer of links: it shows a result or drawn links.
    bool hasLinks() const { return result.has_value() || !links.empty(); }
};

// The nodes of a network alone, as the planning map shows them before any run.
ExportScene sceneOfNetwork(const CNetwork& network);

// What a map view shows after its link requests: the drawn links (their ends matched to the nodes
// at those positions), the aggregation markings and the hazards. Quality and flow stay unknown.
ExportScene sceneOfDrawnLinks(const CNetwork& network, const CVXDrawLinkArray& links,
                              std::vector<std::int32_t> aggregationNodes,
                              std::vector<std::int32_t> hazardNodes);

// The scene of one row (0-based) of a results table for the network it was computed for: the
// row's aggregation nodes, its rank and figure of merit, and its links as the map draws them.
// Throws ExportError when the row's matrices do not fit the network.
ExportScene sceneOfResult(const ResultsTable& table, const arma::mat& rankVector, int row,
                          const CNetwork& network);
