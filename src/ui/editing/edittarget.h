#pragma once
#include <QString>

class CNetwork;
class CNetworkNode;
class CVeloraDoc;
class QUndoCommand;
class CEditHistory;

// What an edit step changes: the project. The map pages follow the project by themselves.
struct EditTarget {
    CVeloraDoc& doc;

    // The network the planning map shows, or null while the project has none.
    CNetwork* shownNetwork() const;
    // The node's marker index on the planning map, or -1 when its network is not shown there.
    int markerIndex(const CNetworkNode& node) const;
};

// The node's index in `network`, or -1.
int indexOfNode(const CNetwork& network, const CNetworkNode& node);

// A step's name: the database text `name` with its "%s" replaced by `argument`.
QString stepText(const char* name, const QString& argument = {});
// "Node_#3", or "3 nodes" for several.
QString nodesText(int count, const CNetworkNode* first);

// Applies an edit as one step of the history; without a history it is applied and dropped.
void applyEdit(CEditHistory* history, QUndoCommand* command);
