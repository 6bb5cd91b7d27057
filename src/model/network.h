#pragma once
#include <memory>
#include <string>
#include <vector>

#include "model/metadataob.h"

class CNetwork;

// One radio node. Text fields hold 8-bit Windows-1252 text.
// The setters are for a node of no project yet (readers, generators, copies, a run's own copy);
// a node of the project changes through its document, which tells the views.
class CNetworkNode {
public:
    virtual ~CNetworkNode() = default;

    bool aggregation() const { return m_bAggregation; }
    void setAggregation(bool aggregation) { m_bAggregation = aggregation; }
    CNetwork* network() const { return m_pNetwork; }
    void setNetwork(CNetwork* network) { m_pNetwork = network; }
    const CMetaDataOb& metaData() const { return m_MetaData; }
    void setMetaData(const CMetaDataOb& record) { m_MetaData = record; }
    void setMetaValue(const std::string& key, const std::string& value) { m_MetaData.SetAt(key, value); }
    const std::string& name() const { return m_strName; }
    void setName(const std::string& name) { m_strName = name; }
    const std::string& reserved() const { return m_strReserved; }
    void setReserved(const std::string& reserved) { m_strReserved = reserved; }
    double longitude() const { return m_dLongitude; }
    void setLongitude(double longitude) { m_dLongitude = longitude; }
    double latitude() const { return m_dLatitude; }
    void setLatitude(double latitude) { m_dLatitude = latitude; }
    double worldX() const { return m_dWorldX; }
    void setWorldX(double worldX) { m_dWorldX = worldX; }
    double worldY() const { return m_dWorldY; }
    void setWorldY(double worldY) { m_dWorldY = worldY; }
    int buildingType() const { return m_nBuildingType; }
    void setBuildingType(int buildingType) { m_nBuildingType = buildingType; }
    int serialNumber() const { return m_nSerialNumber; }
    void setSerialNumber(int serialNumber) { m_nSerialNumber = serialNumber; }

private:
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
// As for a node, the setters are for a network of no project yet; the document changes its own.
class CNetwork {
public:
    using NodeList = std::vector<std::unique_ptr<CNetworkNode>>;

    virtual ~CNetwork() = default;

    const std::string& name() const { return m_strName; }
    void setName(const std::string& name) { m_strName = name; }
    const std::string& reserved() const { return m_strReserved; }
    void setReserved(const std::string& reserved) { m_strReserved = reserved; }
    int minAggNodes() const { return m_nMinAggNodes; }
    void setMinAggNodes(int count) { m_nMinAggNodes = count; }
    int maxAggNodes() const { return m_nMaxAggNodes; }
    void setMaxAggNodes(int count) { m_nMaxAggNodes = count; }
    int dataRate() const { return m_nDataRate; }
    void setDataRate(int rate) { m_nDataRate = rate; }
    int frequencyBand() const { return m_nFrequencyBand; }
    void setFrequencyBand(int band) { m_nFrequencyBand = band; }
    bool isCurrent() const { return m_bCurrent; }
    void setCurrent(bool current) { m_bCurrent = current; }

    const NodeList& nodes() const { return m_Nodes; }
    int nodeCount() const { return static_cast<int>(m_Nodes.size()); }
    // The nodes the list holds; its empty slots are no nodes.
    int presentNodeCount() const;
    CNetworkNode* node(int index) const { return m_Nodes.at(static_cast<size_t>(index)).get(); }

    // Adds a node (or, with null, an empty entry) at the end of the list.
    void appendNode(std::unique_ptr<CNetworkNode> node) { m_Nodes.push_back(std::move(node)); }
    void reserveNodes(int count) { m_Nodes.reserve(static_cast<size_t>(count)); }
    // Stores a node at `index`: an empty entry there takes it, otherwise the nodes from `index`
    // on move up by one (the list grows with empty entries when needed).
    void insertNode(int index, std::unique_ptr<CNetworkNode> node);
    // Takes the entry at `index` out of the list; later nodes move down by one.
    std::unique_ptr<CNetworkNode> takeNode(int index);
    // Takes the node at `index` out and leaves its entry empty.
    std::unique_ptr<CNetworkNode> clearEntry(int index)
    {
        return std::move(m_Nodes.at(static_cast<size_t>(index)));
    }
    void clearNodes() { m_Nodes.clear(); }

    // "Node_#k" with the lowest k >= 0 that no node of the network bears exactly.
    std::string MakeUniqueNodeName() const;
    // False when another node already has this name, compared without regard to case.
    bool IsNodeNameUnique(const CNetworkNode* node, const std::string& name) const;
    // Index of the first node with this serial number, or -1.
    int FindNodeBySerial(int serial) const;

private:
    std::string m_strName;
    std::string m_strReserved;
    int m_nMinAggNodes = 1;
    int m_nMaxAggNodes = 1;
    int m_nDataRate = 100;
    int m_nFrequencyBand = 1;
    bool m_bCurrent = false;
    NodeList m_Nodes;
};
