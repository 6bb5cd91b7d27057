#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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

// One reported link: device `from` heard node `to` with metric / 128.
struct DIReportedMetric {
    int from = 0;
    int to = 0;
    double metric = 0.0;
};

// A DI-file matched to a network of N nodes. Real networks report a few neighbours per device, so
// only what the lines report is held: the memory follows the file, not N x N.
struct DIResult {
    int nodeCount = 0;
    std::vector<int> aggregationNodes; // node indices, each once, in the order of their first line
    // One entry per (from, to) pair that a line reports, sorted by the pair; a pair reported twice
    // keeps the later report.
    std::vector<DIReportedMetric> linkMetrics;
    // The pairs (i, j), i < j, where one device names the other as its parent, sorted.
    std::vector<std::pair<int, int>> routes;

    // metric / 128 that device i reported for neighbour k; +inf when no line reports one.
    double linkMetric(int i, int k) const;
    bool isRoute(int i, int j) const;
};

// The fields of one DI line in file order: client and parent first, then one neighbour entry at a
// time, so that a long line is never held as a list. Numbers are read as ParseDILine reads them.
class DILineCursor {
public:
    explicit DILineCursor(std::string_view line);

    // The next neighbour entry; false at the end of the line.
    bool next(NodeItemWithMetric& entry);

    std::int32_t clientSerial = 0;
    std::int32_t parentSerial = 0;

private:
    // The number before the next `separator`, which the cursor passes; without one, 0 and the cursor
    // stays. `next` is where that separator was last seen, so each is searched for once per line.
    std::int32_t takeField(char separator, std::size_t& next, std::int32_t (*read)(std::string_view));

    std::string_view m_Line;
    std::size_t m_nPos = 0;
    std::size_t m_nSlash;
    std::size_t m_nSemicolon;
};

// Parses one line "client;parent;serial/metric;serial/metric;..." with the number reading of C's
// atoi (leading blanks, sign, digits; 0 without a number). Neighbour entries are read while more
// than 4 characters remain, so a short last entry such as "5/1;" is not read.
ClientDAGInfos ParseDILine(std::string_view line);
// Calls `visit` with every line of a DI text (line ends LF or CR LF, not part of the line), empty
// lines included.
void forEachDILine(std::string_view text, const std::function<void(std::string_view line)>& visit);
// Every line of a DI text as a record.
std::vector<ClientDAGInfos> parseDIText(std::string_view text);
// The text of a DI-file; throws FileError when it cannot be read.
std::string ReadDIFile(const std::string& path);

// Receives the serial numbers the network does not know, as "ID=<serial>" texts in ascending
// order of the serial numbers; called once, and only when there is at least one.
using MissingSerialsReport = std::function<void(const std::vector<std::string>& missing)>;

// Matches the lines of a DI text to the nodes of `network` by serial number, one line at a time.
// Lines whose device or parent is unknown contribute nothing but their missing serial numbers.
DIResult BuildDIResult(int nodeCount, std::string_view diText, const CNetwork& network,
                       const MissingSerialsReport& reportMissing);

// Why a text cannot be a DI-file of a network: it is empty, no line is a DI line (one that starts
// "device;parent;" with two numbers), or no device of a DI line is a node of the network.
struct DIMismatch {
    enum Kind { Empty, NoDILine, NoKnownDevice } kind = Empty;
    std::size_t line = 0;    // 1-based number of the first line that shows it
    std::string lineText;    // that line, cut short and with other bytes than printable ASCII as \xNN
    std::int32_t device = 0; // NoKnownDevice: the device of that line
};
// Nothing when at least one DI line names a device of the network.
std::optional<DIMismatch> findDIMismatch(std::string_view diText, const CNetwork& network);
// The sentence for a mismatch in the current language, naming the file as given.
std::string diMismatchMessage(const std::string& file, const CNetwork& network, const DIMismatch& mismatch);

// The list of missing serial numbers as the message shows it, joined with ", ".
std::string joinMissingSerials(const std::vector<std::string>& missing);
// The text shown for missing serial numbers: IDS_ERROR_SERIALNUMBERMISMATCH in the current
// language, its "%s" replaced by the joined list.
std::string missingSerialsMessage(const std::vector<std::string>& missing);
