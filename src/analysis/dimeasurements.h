#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

class CNetwork;

// One neighbour a device reports: its node index and the metric in units of 1/128.
struct DIHeardNode {
    int node = 0;
    std::int32_t metric = 0;

    double value() const { return metric / 128.0; }
};

// What a DI-file says about one node of the network.
struct DIDevice {
    bool hasLine = false;     // a line of the file describes the device and names a known parent
    bool aggregation = false; // its line names no parent and no neighbours
    int parent = -1;          // node index of the parent named on its line; -1 for none
    // The neighbours of its line that the network knows, each once (a later entry wins).
    std::vector<DIHeardNode> heard;
    // Neighbour entries on its line, known or not: a device that writes fewer than the longest
    // list of the file cannot have left a neighbour out for want of room.
    std::size_t listLength = 0;
};

// A DI-file matched device by device to the nodes of a network, by serial number and with the
// rules of the analysis pane's display: a line whose device or parent the network does not know
// contributes nothing but its unknown serial numbers (an aggregation node's line needs no parent).
// When a device has several lines, the last one counts.
struct DIMeasurements {
    std::vector<DIDevice> devices; // one per node of the network
    // Serial numbers on the lines that no node bears, ascending, each once.
    std::vector<std::int32_t> unknownSerials;
    std::size_t longestList = 0;

    // Nodes that have a line of their own.
    int devicesMatched() const;
    // Whether the silence of both devices about each other says that they do not hear each other:
    // both have a line and at least one of them, not an aggregation node (whose line lists no
    // neighbours), wrote a list shorter than the longest of the file.
    bool silenceMeansUnheard(int i, int k) const;

    // Calls `visit` for every pair i < k that a line reports, or whose devices both have a line,
    // with the report of each direction (null where there is none), pairs in ascending order.
    using PairVisitor = std::function<void(int i, int k, const DIHeardNode* ik, const DIHeardNode* ki)>;
    void forEachKnownPair(const PairVisitor& visit) const;
};

DIMeasurements measureDI(std::string_view diText, const CNetwork& network);
