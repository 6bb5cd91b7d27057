// The map view's links and the messages that busy state, links and progress arrive by.
#include <QJsonArray>
#include <QJsonObject>
#include <QMetaObject>

#include "display/comparisondisplay.h"
#include "map/connstatus.h"
#include "map/mapshell.h"
#include "map/mapview.h"
#include "model/network.h"
#include "strings/localizedstring.h"

bool CIEView::StoreLinks(const CVXDrawLinkArray& links, const linkBounds& bounds)
{
    m_Renderer.StoreLinks(links, bounds);
    // The result tells whether the page was there to take the redraw; the renderer has been given
    // the links either way.
    return callPage("redrawLinks", {});
}

void CIEView::ClearLinks()
{
    m_Renderer.ClearLinks();
    // Storing an empty array also sends the page its redraw, which clearing the renderer alone
    // does not.
    StoreLinks(CVXDrawLinkArray{}, linkBounds{});
    showLinkLegend(LinkLegend::Quality);
}

void CIEView::showLinkLegend(LinkLegend legend)
{
    if (legend == LinkLegend::Quality) {
        callPage("setLinkLegend", {QJsonValue::Null});
        return;
    }
    const std::pair<const char*, unsigned> rows[] = {{kBothRoutesColour, IDS_LEGEND_COMPARE_BOTH},
                                                     {kOnlyPlannedColour, IDS_LEGEND_COMPARE_PLANNED},
                                                     {kOnlyRealColour, IDS_LEGEND_COMPARE_REAL}};
    QJsonArray list;
    for (const auto& [colour, label] : rows)
        list.append(
            QJsonObject{{QStringLiteral("colour"), QLatin1String(colour)},
                        {QStringLiteral("label"), QString::fromStdString(LoadLocalizedString(label))}});
    callPage("setLinkLegend",
             {QJsonObject{{QStringLiteral("title"),
                           QString::fromStdString(LoadLocalizedString(IDS_LEGEND_COMPARE_TITLE))},
                          {QStringLiteral("rows"), list}}});
}

QString CIEView::RenderTile(int x, int y, int zoom) const
{
    if (!m_bPageLoaded)
        return {};
    return m_Renderer.RenderTile(x, y, zoom);
}

void CIEView::OnSetBusy()
{
    // A flag, not a count: one OnRemoveBusy ends several OnSetBusy calls. It is set without a
    // loaded page too, and allowsEdits refuses changes meanwhile.
    m_bMapBusy = true;
    callPage("setBusy", {});
}

void CIEView::OnRemoveBusy()
{
    m_bMapBusy = false;
    callPage("removeBusy", {});
}

void CIEView::OnShowLinks(const DrawLinksRequestPtr& request, std::optional<linkBounds> bounds)
{
    if (!request)
        return;
    const CVXDrawLinkArray links = *request->links;
    const linkBounds rectangle = bounds.value_or(linkBounds{});
    // With four nodes and aggregationNodes {2}, all four are switched off, then node 2 on. A count
    // of zero leaves the icons as they are.
    if (request->aggregationCount() != 0) {
        if (const CNetwork* network = shownNetwork())
            for (int i = 0; i < network->nodeCount(); ++i)
                setAggregationStatus(i, false);
        for (std::int32_t index : request->aggregationNodes)
            setAggregationStatus(index, true);
    }
    // Hazards follow the aggregation pass because setAggregationStatus resets a marker's hazard
    // flag; in the other order m_Markers would lose them.
    removeAllHazards();
    for (std::int32_t index : request->hazardNodes)
        setHazard(index, true);
    request->consumed = true;
    OnSetBusy();
    StoreLinks(links, rectangle);
    showLinkLegend(request->legend);
    // This leaves the view not busy even if it was busy before the call.
    OnRemoveBusy();
}

void CIEView::OnClearLinks()
{
    ClearLinks();
}

void CIEView::OnProgress(int percent)
{
    if (m_bPageLoaded)
        callPage("progressMyBar", {percent});
}

void CIEView::OnStatusClosed()
{
    // Cancelling during a load stops the load and leaves the dialog in place. Otherwise the dialog
    // goes through deleteLater, since its own signal is still being delivered here.
    if (m_bLoading)
        page()->triggerAction(QWebEnginePage::Stop);
    else if (m_pStatusDialog)
        m_pStatusDialog->deleteLater();
}

void CIEView::OnReload()
{
    // The run is checked when the message is handled, so one that started after the posting still
    // prevents the reload.
    if (!simulationRunning())
        ReloadMapPage();
}

void CIEView::OnRefreshCommand()
{
    // The busy page refuses F5 itself in the original design; the view has the key first here.
    if (simulationRunning() || m_bMapBusy)
        return;
    m_pShell->BringToFront();
    setFocus();
    ReloadMapPage();
}

void CIEView::postSetBusy()
{
    // Queued even when called on the GUI thread, so the call returns before the handler runs and
    // posted messages keep their order. Qt drops the call if the view is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { OnSetBusy(); }, Qt::QueuedConnection);
}

void CIEView::postRemoveBusy()
{
    QMetaObject::invokeMethod(
        this, [this] { OnRemoveBusy(); }, Qt::QueuedConnection);
}

void CIEView::postShowLinks(DrawLinksRequestPtr request, std::optional<linkBounds> bounds)
{
    // The lambda holds its own pointer and bounds, so the caller's variables may be gone by then;
    // consumed stays unset until the handler has run.
    QMetaObject::invokeMethod(
        this, [this, request = std::move(request), bounds] { OnShowLinks(request, bounds); },
        Qt::QueuedConnection);
}

void CIEView::postClearLinks()
{
    QMetaObject::invokeMethod(
        this, [this] { OnClearLinks(); }, Qt::QueuedConnection);
}

void CIEView::postProgress(int percent)
{
    QMetaObject::invokeMethod(
        this, [this, percent] { OnProgress(percent); }, Qt::QueuedConnection);
}

void CIEView::postReload()
{
    QMetaObject::invokeMethod(
        this, [this] { OnReload(); }, Qt::QueuedConnection);
}
