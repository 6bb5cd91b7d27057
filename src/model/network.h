#pragma once
#include <memory>
#include <string>
#include <vector>

#include "model/metadataob.h"

class CNetwork;

// One radio node. Text fields hold 8-bit Windows-1252 text.
class CNetworkNode {
public:
    virtual ~CNetworkNode() = default;

    bool m_bAggregation = false;
    CNetwork* m_pNetwork = nullptr; // not owning
    CMetaDataOb m_MetaData;
    std::string m_strName;
    std::string m_strReserved;
    double m_dLongitude = 0.0;
    double m_dLatitude = 0.0;
    double m_dWorldX = 0.0;
    double m_dWorldY = 0.0;
    int m_nBuildingType = 0;
    int m_nSerialNumber = -1;
};

// One planned network: an ordered, owning list of nodes. A node's position is its node index.
// An entry may be empty when a node was stored beyond the end of the list.
class CNetwork {
public:
    virtual ~CNetwork() = default;

    std::string m_strName;
    std::string m_strReserved;
    int m_nMinAggNodes = 1;
    int m_nMaxAggNodes = 1;
    int m_nDataRate = 100;
    int m_nFrequencyBand = 1;
    bool m_bCurrent = false;
    std::vector<std::unique_ptr<CNetworkNode>> m_Nodes;

    int nodeCount() const { return static_cast<int>(m_Nodes.size()); }
    // The nodes the list holds; its empty slots are no nodes.
    int presentNodeCount() const;
    CNetworkNode* node(int index) const { return m_Nodes.at(static_cast<size_t>(index)).get(); }

    // "Node_#k" with the lowest k >= 0 that no node of the network bears exactly.
    std::string MakeUniqueNodeName() const;
    // False when another node already has this name, compared without regard to case.
    bool IsNodeNameUnique(const CNetworkNode* node, const std::string& name) const;
    // Index of the first node with this serial number, or -1.
    int FindNodeBySerial(int serial) const;
};
