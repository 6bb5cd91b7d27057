#pragma once
#include <cstdint>
#include <utility>
#include <vector>

class CNetwork;

// Node index by serial number, for matching a DI-file's lines to the nodes of a network: the first
// node that bears a serial number, among the first `nodeCount` nodes.
class SerialIndex {
public:
    SerialIndex(const CNetwork& network, int nodeCount);

    // The node index, or -1 when no node bears `serial`.
    int find(std::int32_t serial) const;

private:
    std::vector<std::pair<std::int32_t, int>> m_Entries; // sorted by serial, then node index
};
