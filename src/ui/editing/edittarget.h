#pragma once
#include <QString>

class CNetwork;
class CNetworkNode;
class CVeloraDoc;
class QUndoCommand;
class CEditHistory;

// What an edit step changes: the project, and nothing else. The tree, the panes' fields, the
// metadata views and the map pages follow the project through its observers. A step keeps what it
// takes out of the project, so undo puts back the very same objects at their old places (indices,
// names, serial numbers, coordinates, metadata).
struct EditTarget {
    CVeloraDoc& doc;

    // The network the planning map shows, or null while the project has none.
    CNetwork* shownNetwork() const;
};

// The ids under which the history merges steps made in a row (see QUndoCommand::id); a step
// without one never merges.
enum class MergeId : int { None = -1, NetworkName = 1, SerialNumber = 2 };

// The node's index in `network`, or -1.
int indexOfNode(const CNetwork& network, const CNetworkNode& node);

// A step's name: the database text `name` with its "%s" replaced by `argument`.
QString stepText(const char* name, const QString& argument = {});
// "Node_#3", or "3 nodes" for several.
QString nodesText(int count, const CNetworkNode* first);

// Applies an edit as one step of the history; without a history it is applied and dropped.
void applyEdit(CEditHistory* history, QUndoCommand* step);
