/*
 * Finds nodes by serial number through an array of pairs that is sorted once and then searched by
 * halving.
 */
#include "analysis/serialindex.h"

#include <algorithm>
#include <climits>

#include "model/network.h"

SerialIndex::SerialIndex(const CNetwork& network, int nodeCount)
{
    const int n = std::min(nodeCount, network.nodeCount());
    for (int i = 0; i < n; ++i)
        if (const CNetworkNode* node = network.node(i))
            m_Entries.emplace_back(node->serialNumber(), i);
    std::sort(m_Entries.begin(), m_Entries.end());
}

int SerialIndex::find(std::int32_t serial) const
{
    // INT_MIN sorts before any index, so of (7, 2) and (7, 5) a search for 7 finds node 2.
    const auto it = std::lower_bound(m_Entries.begin(), m_Entries.end(), std::make_pair(serial, INT_MIN));
    return it != m_Entries.end() && it->first == serial ? it->second : -1;
}
