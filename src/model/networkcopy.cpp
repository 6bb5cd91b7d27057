#include "model/networkcopy.h"

#include "model/network.h"

std::unique_ptr<CNetwork> copyNetwork(const CNetwork& network)
{
    auto copy = std::make_unique<CNetwork>();
    copy->m_strName = network.m_strName;
    copy->m_strReserved = network.m_strReserved;
    copy->m_nMinAggNodes = network.m_nMinAggNodes;
    copy->m_nMaxAggNodes = network.m_nMaxAggNodes;
    copy->m_nDataRate = network.m_nDataRate;
    copy->m_nFrequencyBand = network.m_nFrequencyBand;
    copy->m_bCurrent = network.m_bCurrent;
    copy->m_Nodes.reserve(network.m_Nodes.size());
    for (const auto& node : network.m_Nodes) {
        if (!node) {
            copy->m_Nodes.emplace_back();
            continue;
        }
        auto n = std::make_unique<CNetworkNode>(*node);
        n->m_pNetwork = copy.get();
        copy->m_Nodes.push_back(std::move(n));
    }
    return copy;
}

bool sameRunInputs(const CNetwork& a, const CNetwork& b)
{
    if (a.m_nMinAggNodes != b.m_nMinAggNodes || a.m_nMaxAggNodes != b.m_nMaxAggNodes
        || a.m_nDataRate != b.m_nDataRate || a.m_nFrequencyBand != b.m_nFrequencyBand
        || a.nodeCount() != b.nodeCount())
        return false;
    for (int i = 0; i < a.nodeCount(); ++i) {
        const CNetworkNode* x = a.node(i);
        const CNetworkNode* y = b.node(i);
        if (!x || !y) {
            if (x != y)
                return false;
            continue;
        }
        if (x->m_dLatitude != y->m_dLatitude || x->m_dLongitude != y->m_dLongitude
            || x->m_dWorldX != y->m_dWorldX || x->m_dWorldY != y->m_dWorldY
            || x->m_nBuildingType != y->m_nBuildingType || x->m_bAggregation != y->m_bAggregation)
            return false;
    }
    return true;
}
