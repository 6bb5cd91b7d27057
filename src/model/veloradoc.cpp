/*
 * Carries out the changes to a project's networks and nodes and announces them to the registered
 * observers. A typical method returns early when there is nothing to do, alters the model, sets
 * the modified flag if a network, the list of nodes or a position changed, and passes a
 * DocumentChange to tell(). Additions, moves and renames are announced once they are in effect;
 * removals are announced while the object still exists, so observers can read it. The current
 * network is recorded twice, as a cached pointer and as a flag on the network, and
 * SetCurrentNetwork and TakeNetwork update both.
 */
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

// With no cached pointer the networks are searched for one flagged as current, and the one found
// is not cached. When networks exist but none is flagged the result is null; a network is created
// only for an empty project.
CNetwork* CVeloraDoc::GetCurrentNetwork()
{
    if (m_pCurrentNetwork)
        return m_pCurrentNetwork;
    if (m_pNetworks && !m_pNetworks->empty()) {
        for (const auto& [name, network] : *m_pNetworks)
            if (network->isCurrent())
                return network.get();
        return nullptr;
    }
    CNetworksMap& map = ensureNetworks();
    char name[32];
    // The map is empty at this point, so the count of 0 gives "Netzwerk_#1".
    std::snprintf(name, sizeof name, "Netzwerk_#%d", map.size() + 1);
    auto network = std::make_unique<CNetwork>();
    network->setName(name);
    network->setCurrent(true);
    m_pCurrentNetwork = map.insert(name, std::move(network));
    tell({.kind = DocumentChangeKind::CurrentNetwork, .network = m_pCurrentNetwork});
    return m_pCurrentNetwork;
}

CNetwork* CVeloraDoc::existingCurrentNetwork()
{
    // This guard keeps the call below from reaching the branch that creates a network.
    if (!m_pNetworks || m_pNetworks->empty())
        return nullptr;
    return GetCurrentNetwork();
}

void CVeloraDoc::SetCurrentNetwork(CNetwork* network)
{
    // The old flag is cleared first, so choosing the network that is already current leaves it
    // flagged.
    if (m_pCurrentNetwork)
        m_pCurrentNetwork->setCurrent(false);
    if (network)
        network->setCurrent(true);
    m_pCurrentNetwork = network;
    tell({.kind = DocumentChangeKind::CurrentNetwork, .network = network});
}

CNetworkNode* CVeloraDoc::AddNode(CNetwork& network, int index, double latitude, double longitude,
                                  double worldX, double worldY)
{
    auto node = std::make_unique<CNetworkNode>();
    node->setSerialNumber(index + 1);
    node->setLatitude(latitude);
    node->setLongitude(longitude);
    node->setWorldX(worldX);
    node->setWorldY(worldY);
    return InsertNode(network, index, std::move(node));
}

CNetworkNode* CVeloraDoc::InsertNode(CNetwork& network, int index, std::unique_ptr<CNetworkNode> node)
{
    // `node` must not be null, as it is dereferenced at once. Its raw pointer is kept because
    // ownership moves into the list below.
    node->setNetwork(&network);
    CNetworkNode* raw = node.get();
    network.insertNode(index, std::move(node));
    // The new node is in the list with an empty name, so a name below the count is free.
    if (raw->name().empty())
        raw->setName(network.MakeUniqueNodeName());
    SetModifiedFlag();
    tell({.kind = DocumentChangeKind::NodeAdded, .network = &network, .index = index, .node = raw});
    return raw;
}

bool CVeloraDoc::MoveNode(CNetworkNode& node, CNetwork& network, double latitude, double longitude,
                          double worldX, double worldY)
{
    if (node.latitude() == latitude && node.longitude() == longitude && node.worldX() == worldX
        && node.worldY() == worldY && node.network() == &network)
        return false;
    node.setLatitude(latitude);
    node.setLongitude(longitude);
    node.setWorldX(worldX);
    node.setWorldY(worldY);
    node.setNetwork(&network);
    SetModifiedFlag();
    // The notice needs the node's index, which is found by address. A node that is not in this
    // list keeps its new position, but no NodeMoved is sent.
    for (size_t i = 0; i < network.nodes().size(); ++i)
        if (network.nodes()[i].get() == &node)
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
    // clearEntry empties the slot while the list keeps its length, so observers hear of a node
    // that is still alive at an index that still counts. With nodes A, B, C and index 1 they find
    // A, empty, C; afterwards the list is A, C. A slot that was empty already goes without a
    // notice, and null is returned.
    std::unique_ptr<CNetworkNode> node = network.clearEntry(index);
    if (node)
        tell({.kind = DocumentChangeKind::NodeRemoved,
              .network = &network,
              .index = index,
              .node = node.get()});
    network.takeNode(index); // the entry, empty by now
    SetModifiedFlag();
    return node;
}

// Looks up the node's index in its own network. Only the field's notice is sent; the modified flag
// is not touched here.
void CVeloraDoc::tellNodeField(DocumentChangeKind kind, CNetworkNode& node)
{
    CNetwork* network = node.network();
    if (!network)
        return;
    for (int i = 0; i < network->nodeCount(); ++i)
        if (network->node(i) == &node)
            tell({.kind = kind, .network = network, .index = i, .node = &node});
}

bool CVeloraDoc::SetNodeName(CNetworkNode& node, const std::string& name)
{
    if (node.name() == name)
        return false;
    // The value is set before the notice, so observers read the new one. The other field setters
    // keep the same order.
    node.setName(name);
    tellNodeField(DocumentChangeKind::NodeRenamed, node);
    return true;
}

bool CVeloraDoc::SetNodeSerialNumber(CNetworkNode& node, int serialNumber)
{
    if (node.serialNumber() == serialNumber)
        return false;
    node.setSerialNumber(serialNumber);
    tellNodeField(DocumentChangeKind::NodeRenumbered, node);
    return true;
}

bool CVeloraDoc::SetNodeBuildingType(CNetworkNode& node, int buildingType)
{
    if (node.buildingType() == buildingType)
        return false;
    node.setBuildingType(buildingType);
    tellNodeField(DocumentChangeKind::NodeRetyped, node);
    return true;
}

bool CVeloraDoc::SetNodeAggregation(CNetworkNode& node, bool aggregation)
{
    if (node.aggregation() == aggregation)
        return false;
    node.setAggregation(aggregation);
    tellNodeField(DocumentChangeKind::NodeFlagged, node);
    return true;
}

bool CVeloraDoc::SetNodeMetaData(CNetworkNode& node, const CMetaDataOb& record)
{
    if (node.metaData() == record)
        return false;
    node.setMetaData(record);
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
    // Told first, while the network is still in the map and its current flag is unchanged.
    tell({.kind = DocumentChangeKind::NetworkRemoved, .network = &network});
    // The caller may destroy the network, so the cached pointer must not keep its address. No
    // successor is chosen.
    if (m_pCurrentNetwork == &network)
        m_pCurrentNetwork = nullptr;
    network.setCurrent(false);
    std::unique_ptr<CNetwork> taken;
    if (m_pNetworks)
        for (const auto& [key, entry] : *m_pNetworks)
            if (entry.get() == &network) {
                // take() changes the map being walked, so the loop has to end right after it.
                taken = m_pNetworks->take(key);
                break;
            }
    SetModifiedFlag();
    return taken;
}

CNetwork* CVeloraDoc::InsertNetwork(std::unique_ptr<CNetwork> network)
{
    CNetworksMap& map = ensureNetworks();
    // A refused network is destroyed with the parameter, because ownership has already passed to
    // this method.
    if (!network || map.find(network->name()))
        return nullptr;
    network->setCurrent(false);
    // Copied beforehand, since the arguments of insert() may be evaluated in either order and one
    // of them moves from `network`.
    const std::string name = network->name();
    CNetwork* raw = map.insert(name, std::move(network));
    SetModifiedFlag();
    tell({.kind = DocumentChangeKind::NetworkAdded, .network = raw});
    return raw;
}

bool CVeloraDoc::RenameNetwork(CNetwork& network, const std::string& newName)
{
    CNetworksMap& map = ensureNetworks();
    // Tested before the lookup, which would otherwise find this very network and report the name
    // as taken.
    if (newName == network.name())
        return true;
    if (map.find(newName))
        return false;
    // Copied before setName replaces it. The notice carries only a pointer into this string, so an
    // observer that wants to keep the old name must copy it.
    const std::string oldName = network.name();
    // The map is keyed by the current name: move the entry to the new key.
    std::unique_ptr<CNetwork> owned;
    for (const auto& [key, entry] : map)
        if (entry.get() == &network) {
            owned = map.take(key);
            break;
        }
    network.setName(newName);
    if (owned)
        map.insert(newName, std::move(owned));
    SetModifiedFlag();
    tell({.kind = DocumentChangeKind::NetworkRenamed, .network = &network, .oldName = oldName.c_str()});
    return true;
}

void CVeloraDoc::DeleteContents()
{
    // Sent before anything is destroyed, so observers can still let go of networks and nodes they
    // point to.
    tell({.kind = DocumentChangeKind::ContentsDeleted});
    m_pCurrentNetwork = nullptr;
    if (m_pNetworks)
        m_pNetworks->clear();
    m_Calibration.reset();
    SetModifiedFlag(false);
}

void CVeloraDoc::SetModifiedFlag(bool modified)
{
    // Only a change of state is announced: several edits in a row send one Modified notice.
    if (m_bModified == modified)
        return;
    m_bModified = modified;
    tell({.kind = DocumentChangeKind::Modified, .modified = modified});
}

void CVeloraDoc::tell(const DocumentChange& change)
{
    // Observers are called in the order they were added. None may be added or removed during a
    // call, as the loop walks m_Observers itself.
    for (CDocumentObserver* o : m_Observers)
        o->documentChanged(change);
}

void CVeloraDoc::addObserver(CDocumentObserver* observer)
{
    // A second registration is ignored, so an observer hears each change once. The pointers are
    // not owned; an observer must be removed before it is destroyed.
    if (std::find(m_Observers.begin(), m_Observers.end(), observer) == m_Observers.end())
        m_Observers.push_back(observer);
}

void CVeloraDoc::removeObserver(CDocumentObserver* observer)
{
    m_Observers.erase(std::remove(m_Observers.begin(), m_Observers.end(), observer), m_Observers.end());
}
