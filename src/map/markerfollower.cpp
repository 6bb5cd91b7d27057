/*
 * Turns document notifications into calls that resend the page's whole marker list. The followed
 * changes set a pending flag and queue one flush, so a burst of them ends in a single showAll,
 * which reads the nodes as they stand then. m_pShown remembers the network last sent; it is only
 * compared, never dereferenced, to decide whether the map moves.
 */
#include "map/markerfollower.h"

#include <vector>

#include "map/mapmarkercalls.h"
#include "model/network.h"
#include "model/veloradoc.h"

CMarkerFollower::CMarkerFollower(CVeloraDoc& doc, CMapMarkerCalls& page, NetworkSource shown)
    : m_Doc(doc), m_Page(page), m_Shown(std::move(shown))
{
    // The document must outlive this object, because the destructor calls it again to unregister.
    m_Doc.addObserver(this);
}

CMarkerFollower::~CMarkerFollower()
{
    m_Doc.removeObserver(this);
}

void CMarkerFollower::showAll(bool fit)
{
    // A flush still queued finds the flag clear and sends nothing, so a direct call is not
    // followed by a second replacement.
    m_bPending = false;
    const CNetwork* network = m_Shown();
    m_pShown = network;
    std::vector<const CNetworkNode*> nodes;
    // Without a network the list stays empty and is still sent. Null nodes are passed on too:
    // skipping one would shift the index of every later marker.
    if (network)
        for (const auto& node : network->nodes())
            nodes.push_back(node.get());
    m_Page.showMarkers(nodes, fit);
}

void CMarkerFollower::schedule()
{
    if (m_bPending)
        return;
    m_bPending = true;
    // Queued on this object: a follower that is gone by then sends nothing.
    QMetaObject::invokeMethod(this, &CMarkerFollower::flush, Qt::QueuedConnection);
}

void CMarkerFollower::flush()
{
    // The comparison is made before showAll overwrites m_pShown; after edits to the same network
    // it gives false and the map stays where it is.
    if (m_bPending)
        showAll(m_Shown() != m_pShown);
}

void CMarkerFollower::documentChanged(const DocumentChange& change)
{
    if (change.isNodeField()) {
        nodeChanged(*change.network, change.index);
        return;
    }
    switch (change.kind) {
    case DocumentChangeKind::NodeAdded:
        nodeAdded(*change.network, change.index);
        break;
    case DocumentChangeKind::NodeRemoved:
        nodeRemoving(*change.network, change.index, *change.node);
        break;
    case DocumentChangeKind::NodeMoved:
        nodeMoved(*change.network, change.index);
        break;
    case DocumentChangeKind::CurrentNetwork:
        currentNetworkChanged(change.network);
        break;
    case DocumentChangeKind::NetworkAdded:
        networkAdded(*change.network);
        break;
    case DocumentChangeKind::NetworkRemoved:
        networkRemoving(*change.network);
        break;
    case DocumentChangeKind::ContentsDeleted:
        contentsDeleting();
        break;
    default:
        break;
    }
}

void CMarkerFollower::nodeAdded(CNetwork&, int)
{
    schedule();
}

void CMarkerFollower::nodeRemoving(CNetwork&, int, CNetworkNode&)
{
    schedule();
}

void CMarkerFollower::nodeMoved(CNetwork&, int)
{
    schedule();
}

void CMarkerFollower::nodeChanged(CNetwork&, int)
{
    schedule();
}

void CMarkerFollower::currentNetworkChanged(CNetwork*)
{
    schedule();
}

void CMarkerFollower::networkAdded(CNetwork&)
{
    schedule();
}

void CMarkerFollower::networkRemoving(CNetwork& network)
{
    // A later network may take the same address: it must count as another one.
    if (&network == m_pShown)
        m_pShown = nullptr;
    schedule();
}

void CMarkerFollower::contentsDeleting()
{
    // With nothing remembered, the next flush that finds a network counts it as another one and
    // moves the map.
    m_pShown = nullptr;
    schedule();
}
