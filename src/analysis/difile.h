#pragma once
#include <armadillo>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CNetwork;

// One heard neighbour of a device: its serial number and the link metric in units of 1/128.
struct NodeItemWithMetric {
    std::int32_t neighbourSerial = 0;
    std::int32_t metric = 0;
};

// One line of a DI-file: a device, its parent towards an aggregation node (0 for an aggregation
// node itself) and the neighbours it hears, in file order.
struct ClientDAGInfos {
    std::int32_t clientSerial = 0;
    std::int32_t parentSerial = 0;
    std::vector<NodeItemWithMetric> neighbours;
};

// A DI-file matched to a network of N nodes.
struct DIResult {
    std::vector<int> aggregationNodes; // node indices, in line order
    arma::mat linkMetrics;             // N x N: metric / 128 reported by device i for neighbour k, +inf elsewhere
    arma::mat routes;                  // N x N: kRouteMarker where one device names the other as parent
};

// The route matrix's value for a route pair.
inline constexpr double kRouteMarker = 3.0;

// Parses one line "client;parent;serial/metric;serial/metric;..." with the number reading of C's
// atoi (leading blanks, sign, digits; 0 without a number). Neighbour entries are read while more
// than 4 characters remain, so a short last entry such as "5/1;" is not read.
ClientDAGInfos ParseDILine(std::string_view line);
// Every line of a DI text (line ends LF or CR LF), one record per line, empty lines included.
std::vector<ClientDAGInfos> parseDIText(std::string_view text);
// Reads and parses a DI-file; throws FileError when it cannot be read.
std::vector<ClientDAGInfos> ReadDIFile(const std::string& path);

// Receives the serial numbers the network does not know, as "ID=<serial>" texts in ascending
// order of the serial numbers; called once, and only when there is at least one.
using MissingSerialsReport = std::function<void(const std::vector<std::string>& missing)>;

// Matches the records to the nodes of `network` by serial number. Records whose device or parent
// is unknown contribute nothing but their missing serial numbers.
DIResult BuildDIResult(int nodeCount, const std::vector<ClientDAGInfos>& records, const CNetwork& network,
                       const MissingSerialsReport& reportMissing);

// The list of missing serial numbers as the message shows it, joined with ", ".
std::string joinMissingSerials(const std::vector<std::string>& missing);
// The text shown for missing serial numbers: IDS_ERROR_SERIALNUMBERMISMATCH in the current
// language, its "%s" replaced by the joined list.
std::string missingSerialsMessage(const std::vector<std::string>& missing);
