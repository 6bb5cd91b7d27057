/*
 * Searches a network's node list by name or serial number and changes it by index. Slots may be
 * empty, so the searches test each pointer before using it.
 */
#include "model/network.h"

#include <algorithm>
#include <cstdio>

#include "model/codepage.h"

std::string CNetwork::MakeUniqueNodeName() const
{
    // Ends at the latest after one more try than there are nodes. With "Node_#0" and "Node_#2"
    // present it returns "Node_#1".
    for (int k = 0;; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "Node_#%d", k);
        bool taken = std::any_of(m_Nodes.begin(), m_Nodes.end(),
                                 [&](const auto& n) { return n && n->name() == name; });
        if (!taken)
            return name;
    }
}

bool CNetwork::IsNodeNameUnique(const CNetworkNode* node, const std::string& name) const
{
    return std::none_of(m_Nodes.begin(), m_Nodes.end(), [&](const auto& other) {
        return other && other.get() != node && equalsNoCase(other->name(), name);
    });
}

int CNetwork::presentNodeCount() const
{
    return static_cast<int>(
        std::count_if(m_Nodes.begin(), m_Nodes.end(), [](const auto& n) { return n != nullptr; }));
}

int CNetwork::FindNodeBySerial(int serial) const
{
    for (size_t i = 0; i < m_Nodes.size(); ++i)
        if (m_Nodes[i] && m_Nodes[i]->serialNumber() == serial)
            return static_cast<int>(i);
    return -1;
}

void CNetwork::insertNode(int index, std::unique_ptr<CNetworkNode> node)
{
    const auto position = static_cast<size_t>(index);
    // Index 5 in a list of 3 first adds empty slots 3 and 4; the node then goes in at the end.
    // `index` must not be negative.
    if (m_Nodes.size() < position)
        m_Nodes.resize(position);
    if (position < m_Nodes.size() && !m_Nodes[position])
        m_Nodes[position] = std::move(node);
    else
        m_Nodes.insert(m_Nodes.begin() + static_cast<std::ptrdiff_t>(position), std::move(node));
}

std::unique_ptr<CNetworkNode> CNetwork::takeNode(int index)
{
    const auto position = static_cast<size_t>(index);
    // at() throws on a bad index before the list is changed; an empty slot yields null.
    std::unique_ptr<CNetworkNode> node = std::move(m_Nodes.at(position));
    m_Nodes.erase(m_Nodes.begin() + static_cast<std::ptrdiff_t>(position));
    return node;
}
