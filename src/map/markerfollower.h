#pragma once
#include <QObject>
#include <functional>

#include "model/documentobserver.h"

class CMapMarkerCalls;
class CNetwork;
class CVeloraDoc;

// Keeps a map page's markers in step with the document: whenever the nodes of the shown network
// change, whoever changed them (the page, a pane, an edit step or its undo, an import, a load),
// the page's markers are replaced by the nodes as they are then. So marker k is node k after
// every operation, and no path adds markers of its own. The changes of one operation are sent
// as one replacement once the operation is done (the next turn of the event loop).
class CMarkerFollower : public QObject, public CDocumentObserver {
public:
    using NetworkSource = std::function<CNetwork*()>;

    // `shown` names the network whose nodes the page shows (null: none).
    CMarkerFollower(CVeloraDoc& doc, CMapMarkerCalls& page, NetworkSource shown);
    ~CMarkerFollower() override;

    // Every node of the shown network at once; with `fit` the map moves to show them (a page
    // loaded afresh, another network brought to the analysis map).
    void showAll(bool fit = true);

    // CDocumentObserver
    void documentChanged(const DocumentChange& change) override;

private:
    // The changes followed here.
    void nodeAdded(CNetwork& network, int index);
    void nodeRemoving(CNetwork& network, int index, CNetworkNode& node);
    void nodeMoved(CNetwork& network, int index);
    void nodeChanged(CNetwork& network, int index);
    void currentNetworkChanged(CNetwork* network);
    void networkAdded(CNetwork& network);
    void networkRemoving(CNetwork& network);
    void contentsDeleting();

    // A change that may concern the page: one replacement follows once the operation is done.
    void schedule();
    void flush();

    CVeloraDoc& m_Doc;
    CMapMarkerCalls& m_Page;
    NetworkSource m_Shown;
    // The network the markers were last sent for; another one (or none before) moves the map.
    const CNetwork* m_pShown = nullptr;
    bool m_bPending = false;
};
