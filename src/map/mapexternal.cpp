#include "map/mapexternal.h"

#include <QVariantList>

#include "map/baselayer.h"
#include "map/mapnodetree.h"
#include "map/mapsettings.h"
#include "map/mapshell.h"
#include "map/mapview.h"
#include "model/codepage.h"
#include "model/network.h"
#include "model/veloradoc.h"
#include "strings/localizedstring.h"

namespace {

bool isObject(const QVariant& value)
{
    return value.typeId() == QMetaType::QVariantMap;
}

} // namespace

CMapExternal::CMapExternal(CIEView& view) : QObject(&view), m_View(view) {}

QVariantMap CMapExternal::mapSettings() const
{
    return CMapSettings::load().toPage();
}

void CMapExternal::setglobals(const QVariant&) {}

void CMapExternal::setmap(const QVariant& map)
{
    if (isObject(map))
        m_bHasScriptMap = true;
}

void CMapExternal::setprojection(const QVariant& projection)
{
    if (isObject(projection))
        m_bHasScriptProjection = true;
}

void CMapExternal::setpoints(const QVariant& points)
{
    CVeloraDoc* document = m_View.document();
    if (m_View.mapRole() != CIEView::PlanningMap || !document || points.typeId() != QMetaType::QVariantList)
        return;
    if (!m_View.allowsEdits()) {
        // Nothing changes while a run goes or the page is busy: the page shows the nodes again.
        m_View.RestoreMarkers();
        return;
    }
    CNetwork* network = document->GetCurrentNetwork();
    if (!network)
        return;
    const QVariantList markers = points.toList();
    m_View.markersMovedOnPage(markers);
    CMapNodeTree* tree = m_View.nodeTree();
    if (tree) {
        tree->AddNetworkItem(*network);
        tree->ExpandNetworkItem(*network);
    }
    for (int k = 0; k < markers.size(); ++k) {
        if (!isObject(markers[k]))
            break;
        const QVariantMap marker = markers[k].toMap();
        const double latitude = marker.value("lat").toDouble();
        const double longitude = marker.value("lng").toDouble();
        const double worldX = marker.value("x").toDouble();
        const double worldY = marker.value("y").toDouble();
        const MarkerPosition at{latitude, longitude, worldX, worldY};
        CNetworkNode* node = k < network->nodeCount() ? network->node(k) : nullptr;
        // An empty slot's marker only keeps the places of the markers after it: no node.
        if (!node && k < network->nodeCount())
            continue;
        // Only a marker that moved moves its node: the page derives the world coordinates anew
        // in its own arithmetic, which may differ from the stored ones in the last digits.
        const bool moved =
            node
            && (node->latitude() != latitude || node->longitude() != longitude || node->network() != network);
        if (moved)
            m_View.edits().MoveNode(*document, *node, *network, at);
        else if (!node) // a new marker: its node takes the marker's place and serial number k + 1
            node = m_View.edits().PlaceNode(*document, *network, k, at);
        if (!node) {
            m_View.RestoreMarkers();
            return;
        }
        if (tree)
            tree->AddNodeItem(*node);
    }
}

CNetwork* CMapExternal::networkForIndex(int index)
{
    CVeloraDoc* document = m_View.document();
    CNetwork* network = document ? document->GetCurrentNetwork() : nullptr;
    if (network && index >= 0 && index < network->nodeCount())
        return network;
    m_View.shell().ShowMessage(QStringLiteral("Invalid argument."));
    return nullptr;
}

QString CMapExternal::getrfnodename(int index)
{
    const CNetwork* network = m_View.shownNetwork();
    // An index outside the list is the page's error; it shows an empty name then.
    if (!network || index < 0 || index >= network->nodeCount() || !network->node(index))
        return {};
    return QString::fromStdString(cp1252ToUtf8(network->node(index)->name()));
}

void CMapExternal::setlectrfnode(int index)
{
    if (m_View.mapRole() != CIEView::PlanningMap || !m_View.document() || !m_View.nodeTree())
        return;
    CNetwork* network = m_View.document()->GetCurrentNetwork();
    if (network && index >= 0 && index < network->nodeCount() && network->node(index))
        m_View.nodeTree()->SelectNodeItem(*network->node(index));
}

bool CMapExternal::deleterfnode(int index)
{
    if (!m_View.allowsEdits())
        return false;
    CNetwork* network = networkForIndex(index);
    if (!network)
        return false;
    if (CNetworkNode* node = network->node(index); node && m_View.nodeTree())
        m_View.nodeTree()->DeleteNodeItem(*node);
    // An empty entry goes too, with its marker, so that the two lists stay aligned.
    m_View.edits().DeleteNode(*m_View.document(), *network, index);
    return true;
}

bool CMapExternal::togglenodetype(int index)
{
    if (!m_View.allowsEdits()) {
        m_View.RestoreMarkers(); // the page flips its icon whatever the answer
        return false;
    }
    m_View.markerToggledOnPage(index);
    CNetwork* network = networkForIndex(index);
    if (!network)
        return false;
    CNetworkNode* node = network->node(index);
    if (!node)
        return false;
    m_View.edits().ToggleNodeType(*m_View.document(), *node);
    if (CMapNodeTree* tree = m_View.nodeTree()) {
        tree->SelectNodeItem(*node);
        tree->RefreshFields();
    }
    return true;
}

QString CMapExternal::gettile(int x, int y, int zoom)
{
    return m_View.RenderTile(x, y, zoom);
}

void CMapExternal::outputdebugstringjs(const QString&) {}

void CMapExternal::setloaded(int flag)
{
    m_View.PageLoaded(flag);
}

QString CMapExternal::getlocalisedstring(int id)
{
    return QString::fromStdString(LoadLocalizedString(static_cast<unsigned>(id)));
}

bool CMapExternal::allowuserinteraction()
{
    return m_View.allowsEdits();
}

void CMapExternal::setdownloadprogress(int percent)
{
    m_View.shell().SetMapLoadIndicator(CMapShell::LoadState::Loaded, percent, {});
}

QString CMapExternal::basemapnotice(int zoom, int x0, int y0, int x1, int y1)
{
    return CBaseLayer::instance().notice(zoom, x0, y0, x1, y1);
}
