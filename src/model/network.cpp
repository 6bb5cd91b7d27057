#include "model/network.h"

#include <algorithm>
#include <cstdio>

#include "model/codepage.h"

std::string CNetwork::MakeUniqueNodeName() const
{
    for (int k = 0;; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "Node_#%d", k);
        bool taken = std::any_of(m_Nodes.begin(), m_Nodes.end(),
                                 [&](const auto& n) { return n && n->m_strName == name; });
        if (!taken)
            return name;
    }
}

bool CNetwork::IsNodeNameUnique(const CNetworkNode* node, const std::string& name) const
{
    return std::none_of(m_Nodes.begin(), m_Nodes.end(), [&](const auto& other) {
        return other && other.get() != node && equalsNoCase(other->m_strName, name);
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
        if (m_Nodes[i] && m_Nodes[i]->m_nSerialNumber == serial)
            return static_cast<int>(i);
    return -1;
}
