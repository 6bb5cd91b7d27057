#pragma once

class CNetwork;
class CNetworkNode;

// What changed in the project. Every change of the model is told as exactly one of these, by the
// document that made it.
enum class DocumentChangeKind {
    NodeAdded,       // a node was inserted at `index`; the nodes from there on moved up by one
    NodeRemoved,     // told before the node goes, while it is still at `index`
    NodeMoved,       // the node at `index` has a new position
    NodeRenamed,     // its name
    NodeRenumbered,  // its serial number
    NodeRetyped,     // its building type
    NodeFlagged,     // its aggregation flag
    NodeMetadata,    // its customer and installation record
    NetworkSettings, // the aggregation counts, data rate or frequency band of `network`
    NetworkRenamed,  // `oldName` is the name it had
    NetworkAdded,    // a network (with its nodes) came back into the project
    NetworkRemoved,  // told before the network (with its nodes) is taken out of the project
    CurrentNetwork,  // `network` (may be null) is the current one now
    Modified,        // the modified flag is now `modified`
    ContentsDeleted, // told before every network is destroyed (close, new project, loading)
};

struct DocumentChange {
    DocumentChangeKind kind;
    CNetwork* network = nullptr;
    int index = -1;               // the node's index in `network` for the node kinds
    CNetworkNode* node = nullptr; // the node for the node kinds
    const char* oldName = nullptr;
    bool modified = false;

    // One of the kinds that change a field of one node.
    bool isNodeField() const
    {
        return kind >= DocumentChangeKind::NodeRenamed && kind <= DocumentChangeKind::NodeMetadata;
    }
};

// What the views (configuration tree, map markers, panes, overlays) hear from the document.
// Every call happens on the thread that changes the model.
class CDocumentObserver {
public:
    virtual ~CDocumentObserver() = default;
    virtual void documentChanged(const DocumentChange& change) = 0;
};
