#pragma once

class CNetwork;
class CNetworkNode;

// The configuration pane's tree as the planning map needs it: the map page adds, deletes and
// selects nodes there. The pane implements it; a view without one leaves the tree alone.
class CMapNodeTree {
public:
    virtual ~CMapNodeTree() = default;

    // Appends the network's item under the root; nothing when it has one.
    virtual void AddNetworkItem(CNetwork& network) = 0;
    // Appends the node's item under its network's item; nothing when it has one.
    virtual void AddNodeItem(CNetworkNode& node) = 0;
    // Expands the root item and the network's item.
    virtual void ExpandNetworkItem(CNetwork& network) = 0;
    // Removes the node's item; called while the node is still in its network.
    virtual void DeleteNodeItem(CNetworkNode& node) = 0;
    // Clears the selection, then selects and highlights the node's item.
    virtual void SelectNodeItem(CNetworkNode& node) = 0;
    // Reloads the pane's fields from the selected item's data.
    virtual void RefreshFields() = 0;
};
