#pragma once

class CNetwork;
class CNetworkNode;

// What the views (configuration tree, map markers, panes) hear from the document.
// Every call happens on the thread that changes the model; the defaults ignore it.
class CDocumentObserver {
public:
    virtual ~CDocumentObserver() = default;
    // A node was inserted at `index`; the nodes from there on moved up by one.
    virtual void nodeAdded(CNetwork& network, int index) {}
    // Called before the node is deleted, while it is still at `index`.
    virtual void nodeRemoving(CNetwork& network, int index, CNetworkNode& node) {}
    virtual void nodeMoved(CNetwork& network, int index) {}
    // A field of the node at `index` changed (name, serial number, type, flag, metadata).
    virtual void nodeChanged(CNetwork& network, int index) {}
    virtual void networkRenamed(CNetwork& network, const char* oldName) {}
    // Called before one network (with its nodes) is taken out of the project and destroyed.
    virtual void networkRemoving(CNetwork& network) {}
    // A network (with its nodes) came back into the project.
    virtual void networkAdded(CNetwork& network) {}
    virtual void currentNetworkChanged(CNetwork* network) {}
    virtual void modifiedChanged(bool modified) {}
    // All networks are about to be destroyed (close, new project, before loading).
    virtual void contentsDeleting() {}
};
