#include "model/veloradoc.h"

#include <algorithm>
#include <cstdio>

#include "model/fieldchecks.h"

CNetworksMap& CVeloraDoc::ensureNetworks()
{
    if (!m_pNetworks)
        m_pNetworks = std::make_unique<CNetworksMap>();
    return *m_pNetworks;
}

CNetwork* CVeloraDoc::GetCurrentNetwork()
{
    if (m_pCurrentNetwork)
        return m_pCurrentNetwork;
    if (m_pNetworks && !m_pNetworks->empty()) {
        for (const auto& [name, network] : *m_pNetworks)
            if (network->m_bCurrent)
                return network.get();
        return nullptr;
    }
    CNetworksMap& map = ensureNetworks();
    char name[32];
    std::snprintf(name, sizeof name, "Netzwerk_#%d", map.size() + 1);
    auto network = std::make_unique<CNetwork>();
    network->m_strName = name;
    network->m_bCurrent = true;
    m_pCurrentNetwork = map.insert(name, std::move(network));
    tell({.kind = DocumentChangeKind::CurrentNetwork, .network = m_pCurrentNetwork});
    return m_pCurrentNetwork;
}

CNetwork* CVeloraDoc::existingCurrentNetwork()
{
    if (!m_pNetworks || m_pNetworks->empty())
        return nullptr;
    return GetCurrentNetwork();
}

void CVeloraDoc::SetCurrentNetwork(CNetwork* network)
{
    if (m_pCurrentNetwork)
        m_pCurrentNetwork->m_bCurrent = false;
    if (network)
        network->m_bCurrent = true;
    m_pCurrentNetwork = network;
    tell({.kind = DocumentChangeKind::CurrentNetwork, .network = network});
}

CNetworkNode* CVeloraDoc::AddNode(CNetwork& network, int index, double latitude, double longitude,
                                  double worldX, double worldY)
{
    auto node = std::make_unique<CNetworkNode>();
    node->m_nSerialNumber = index + 1;
    node->m_dLatitude = latitude;
    node->m_dLongitude = longitude;
    node->m_dWorldX = worldX;
    node->m_dWorldY = worldY;
    return InsertNode(network, index, std::move(node));
}

CNetworkNode* CVeloraDoc::InsertNode(CNetwork& network, int index, std::unique_ptr<CNetworkNode> node)
{
    node->m_pNetwork = &network;
    CNetworkNode* raw = node.get();
    const auto position = static_cast<size_t>(index);
    if (network.m_Nodes.size() < position)
        network.m_Nodes.resize(position);
    if (position < network.m_Nodes.size() && !network.m_Nodes[position])
        network.m_Nodes[position] = std::move(node);
    else
        network.m_Nodes.insert(network.m_Nodes.begin() + static_cast<std::ptrdiff_t>(position),
                               std::move(node));
    // The new node is in the list with an empty name, so a name below the count is free.
    if (raw->m_strName.empty())
        raw->m_strName = network.MakeUniqueNodeName();
    tell({.kind = DocumentChangeKind::NodeAdded, .network = &network, .index = index, .node = raw});
    return raw;
}

bool CVeloraDoc::MoveNode(CNetworkNode& node, CNetwork& network, double latitude, double longitude,
                          double worldX, double worldY)
{
    if (node.m_dLatitude == latitude && node.m_dLongitude == longitude && node.m_dWorldX == worldX
        && node.m_dWorldY == worldY && node.m_pNetwork == &network)
        return false;
    node.m_dLatitude = latitude;
    node.m_dLongitude = longitude;
    node.m_dWorldX = worldX;
    node.m_dWorldY = worldY;
    node.m_pNetwork = &network;
    SetModifiedFlag();
    for (size_t i = 0; i < network.m_Nodes.size(); ++i)
        if (network.m_Nodes[i].get() == &node)
            tell({.kind = DocumentChangeKind::NodeMoved,
                  .network = &network,
                  .index = static_cast<int>(i),
                  .node = &node});
    return true;
}

void CVeloraDoc::RemoveNode(CNetwork& network, int index)
{
    TakeNode(network, index); // destroyed here
}

std::unique_ptr<CNetworkNode> CVeloraDoc::TakeNode(CNetwork& network, int index)
{
    const auto position = static_cast<size_t>(index);
    std::unique_ptr<CNetworkNode> node = std::move(network.m_Nodes.at(position));
    if (node)
        tell({.kind = DocumentChangeKind::NodeRemoved,
              .network = &network,
              .index = index,
              .node = node.get()});
    network.m_Nodes.erase(network.m_Nodes.begin() + static_cast<std::ptrdiff_t>(position));
    SetModifiedFlag();
    return node;
}

void CVeloraDoc::tellNodeField(DocumentChangeKind kind, CNetworkNode& node)
{
    CNetwork* network = node.m_pNetwork;
    if (!network)
        return;
    for (int i = 0; i < network->nodeCount(); ++i)
        if (network->node(i) == &node)
            tell({.kind = kind, .network = network, .index = i, .node = &node});
}

bool CVeloraDoc::SetNodeName(CNetworkNode& node, const std::string& name)
{
    if (node.m_strName == name)
        return false;
    node.m_strName = name;
    tellNodeField(DocumentChangeKind::NodeRenamed, node);
    return true;
}

bool CVeloraDoc::SetNodeSerialNumber(CNetworkNode& node, int serialNumber)
{
    if (node.m_nSerialNumber == serialNumber)
        return false;
    node.m_nSerialNumber = serialNumber;
    tellNodeField(DocumentChangeKind::NodeRenumbered, node);
    return true;
}

bool CVeloraDoc::SetNodeBuildingType(CNetworkNode& node, int buildingType)
{
    if (node.m_nBuildingType == buildingType)
        return false;
    node.m_nBuildingType = buildingType;
    tellNodeField(DocumentChangeKind::NodeRetyped, node);
    return true;
}

bool CVeloraDoc::SetNodeAggregation(CNetworkNode& node, bool aggregation)
{
    if (node.m_bAggregation == aggregation)
        return false;
    node.m_bAggregation = aggregation;
    tellNodeField(DocumentChangeKind::NodeFlagged, node);
    return true;
}

bool CVeloraDoc::SetNodeMetaData(CNetworkNode& node, const CMetaDataOb& record)
{
    if (node.m_MetaData == record)
        return false;
    node.m_MetaData = record;
    tellNodeField(DocumentChangeKind::NodeMetadata, node);
    return true;
}

bool CVeloraDoc::SetNetworkSettings(CNetwork& network, const NetworkSettingsFields& settings)
{
    if (networkSettingsOf(network) == settings)
        return false;
    applyNetworkSettings(settings, network);
    tell({.kind = DocumentChangeKind::NetworkSettings, .network = &network});
    return true;
}

void CVeloraDoc::RemoveNetwork(CNetwork& network)
{
    TakeNetwork(network); // destroys the network and its nodes
}

std::unique_ptr<CNetwork> CVeloraDoc::TakeNetwork(CNetwork& network)
{
    tell({.kind = DocumentChangeKind::NetworkRemoved, .network = &network});
    if (m_pCurrentNetwork == &network)
        m_pCurrentNetwork = nullptr;
    network.m_bCurrent = false;
    std::unique_ptr<CNetwork> taken;
    if (m_pNetworks)
        for (const auto& [key, entry] : *m_pNetworks)
            if (entry.get() == &network) {
                taken = m_pNetworks->take(key);
                break;
            }
    SetModifiedFlag();
    return taken;
}

CNetwork* CVeloraDoc::InsertNetwork(std::unique_ptr<CNetwork> network)
{
    CNetworksMap& map = ensureNetworks();
    if (!network || map.find(network->m_strName))
        return nullptr;
    network->m_bCurrent = false;
    const std::string name = network->m_strName;
    CNetwork* raw = map.insert(name, std::move(network));
    SetModifiedFlag();
    tell({.kind = DocumentChangeKind::NetworkAdded, .network = raw});
    return raw;
}

bool CVeloraDoc::RenameNetwork(CNetwork& network, const std::string& newName)
{
    CNetworksMap& map = ensureNetworks();
    if (newName == network.m_strName)
        return true;
    if (map.find(newName))
        return false;
    const std::string oldName = network.m_strName;
    // The map is keyed by the current name: move the entry to the new key.
    std::unique_ptr<CNetwork> owned;
    for (const auto& [key, entry] : map)
        if (entry.get() == &network) {
            owned = map.take(key);
            break;
        }
    network.m_strName = newName;
    if (owned)
        map.insert(newName, std::move(owned));
    SetModifiedFlag();
    tell({.kind = DocumentChangeKind::NetworkRenamed, .network = &network, .oldName = oldName.c_str()});
    return true;
}

void CVeloraDoc::DeleteContents()
{
    tell({.kind = DocumentChangeKind::ContentsDeleted});
    m_pCurrentNetwork = nullptr;
    if (m_pNetworks)
        m_pNetworks->clear();
    m_Calibration.reset();
    SetModifiedFlag(false);
}

void CVeloraDoc::SetModifiedFlag(bool modified)
{
    if (m_bModified == modified)
        return;
    m_bModified = modified;
    tell({.kind = DocumentChangeKind::Modified, .modified = modified});
}

void CVeloraDoc::tell(const DocumentChange& change)
{
    for (CDocumentObserver* o : m_Observers)
        o->documentChanged(change);
}

void CVeloraDoc::addObserver(CDocumentObserver* observer)
{
    if (std::find(m_Observers.begin(), m_Observers.end(), observer) == m_Observers.end())
        m_Observers.push_back(observer);
}

void CVeloraDoc::removeObserver(CDocumentObserver* observer)
{
    m_Observers.erase(std::remove(m_Observers.begin(), m_Observers.end(), observer), m_Observers.end());
}
