#pragma once
#include <QString>

class CMapMarkerCalls;
class CNetwork;
class CNetworkNode;
class CVeloraDoc;
class QUndoCommand;
class CEditHistory;

// What an edit step changes: the project and the planning map page that shows its current network.
struct EditTarget {
    CVeloraDoc& doc;
    CMapMarkerCalls* map = nullptr;

    // The network the planning map shows, or null while the project has none.
    CNetwork* shownNetwork() const;
    // The node's marker index on the planning map, or -1 when its network is not shown there.
    int markerIndex(const CNetworkNode& node) const;
    // Brings the page's markers of `network` in line when the map shows it, after nodes from
    // index `first` on changed: the page holds `markersBefore` markers and can only append, so
    // the markers from `first` on are removed and those nodes shown again.
    void resendMarkers(const CNetwork& network, int first, int markersBefore) const;
};

// The node's index in `network`, or -1.
int indexOfNode(const CNetwork& network, const CNetworkNode& node);

// A step's name: the database text `name` with its "%s" replaced by `argument`.
QString stepText(const char* name, const QString& argument = {});
// "Node_#3", or "3 nodes" for several.
QString nodesText(int count, const CNetworkNode* first);

// Applies an edit as one step of the history; without a history it is applied and dropped.
void applyEdit(CEditHistory* history, QUndoCommand* command);
