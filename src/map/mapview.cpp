#include "map/mapview.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QWebChannel>
#include <QWebEngineHistory>

#include "engine/run/runsession.h"
#include "map/baselayer.h"
#include "map/connstatus.h"
#include "map/mapexternal.h"
#include "map/mappage.h"
#include "map/mapshell.h"
#include "map/markerfollower.h"
#include "model/codepage.h"
#include "model/network.h"
#include "model/veloradoc.h"
#include "strings/localizedstring.h"

int CIEView::s_nMapPageLoaded = 0;

CIEView::CIEView(int mapRole, QWidget* parent)
    : QWebEngineView(parent), m_nMapRole(mapRole), m_pNoShell(std::make_unique<CMapShell>())
{
    m_pShell = m_pNoShell.get();
    m_pPage = new CMapPage(this);
    setPage(m_pPage);
    m_pExternal = new CMapExternal(*this);
    m_pChannel = new QWebChannel(this);
    m_pChannel->registerObject(QStringLiteral("external"), m_pExternal);
    m_pPage->setWebChannel(m_pChannel);
    setZoomFactor(1.0);
    setContextMenuPolicy(Qt::NoContextMenu);

    connect(m_pPage, &CMapPage::alertRaised, this, &CIEView::showAlert);
    connect(m_pPage, &QWebEnginePage::loadStarted, this, &CIEView::onLoadStarted);
    connect(m_pPage, &QWebEnginePage::loadProgress, this, &CIEView::onLoadProgress);
    connect(m_pPage, &QWebEnginePage::loadFinished, this, &CIEView::onLoadFinished);
    connect(&CBaseLayer::instance(), &CBaseLayer::changed, this, [this] {
        callPage("setBaseLayer", {QJsonObject::fromVariantMap(CBaseLayer::instance().pageSettings())});
    });
    connect(&CBaseLayer::instance(), &CBaseLayer::serviceStateChanged, this,
            [this] { callPage("scheduleBaseNotice", {}); });
}

CIEView::~CIEView()
{
    if (m_pStatusDialog)
        delete m_pStatusDialog;
    m_pPage->triggerAction(QWebEnginePage::Stop);
}

void CIEView::setShell(CMapShell* shell)
{
    m_pShell = shell ? shell : m_pNoShell.get();
}

void CIEView::setDocument(CVeloraDoc* document)
{
    m_pFollower.reset();
    m_pDocument = document;
    if (document)
        m_pFollower = std::make_unique<CMarkerFollower>(*document, *this, [this] { return shownNetwork(); });
}

CNetwork* CIEView::shownNetwork() const
{
    if (m_nMapRole == AnalysisMap)
        return m_pAttachedNetwork.get();
    return m_pDocument ? m_pDocument->existingCurrentNetwork() : nullptr;
}

bool CIEView::allowsEdits() const
{
    return m_nMapRole == PlanningMap && !m_bMapBusy && !simulationRunning();
}

bool CIEView::simulationRunning() const
{
    return m_pRunSession && m_pRunSession->simulationRunning();
}

void CIEView::ReloadMapPage()
{
    m_bPageLoaded = false;
    // A reload takes changed map settings.
    CBaseLayer::instance().reload();
    // The page's scripts are part of the program, so it loads without a connection too; it
    // says so itself when the tile service cannot be reached.
    const bool german = equalsNoCase(currentLanguage(), "deu");
    const int pageNumber = german ? kGermanPage : kEnglishPage;
    load(QUrl(QStringLiteral("qrc:/map/%1.html").arg(pageNumber)));
    m_pShell->StartMapAnimation();
}

void CIEView::onLoadStarted()
{
    m_bLoading = true;
    // The page may reload itself (it does when it finds its markers gone); until it reports
    // again, nothing is sent to it, and it starts without markers.
    m_bPageLoaded = false;
    m_bMarkersKnown = false;
    if (url() != QUrl("about:blank"))
        m_pShell->SetMapLoadIndicator(CMapShell::LoadState::Loading, 0, QStringLiteral("Loading"));
    if (m_pStatusDialog) {
        m_pStatusDialog->restart();
    } else {
        m_pStatusDialog = new CConnStatus(window());
        connect(m_pStatusDialog, &CConnStatus::cancelled, this, &CIEView::OnStatusClosed);
    }
    setStatusText(QString::fromStdString(LoadLocalizedString(IDS_DOWNLOADMAINPAGE)));
}

void CIEView::onLoadProgress(int percent)
{
    if (m_pStatusDialog)
        m_pStatusDialog->setProgress(percent);
}

void CIEView::onLoadFinished(bool ok)
{
    m_bLoading = false;
    // Each load replaces the last: the map page keeps no history to go back to.
    history()->clear();
    setStatusText(QString::fromStdString(LoadLocalizedString(IDS_DONE)));
    if (m_pStatusDialog && m_bPageLoaded)
        delete m_pStatusDialog;
}

void CIEView::setStatusText(const QString& text)
{
    m_pShell->SetStatusText(text);
    if (m_pStatusDialog)
        m_pStatusDialog->setStatusText(text);
}

void CIEView::showAlert(const QString& text)
{
    m_pShell->ShowMessage(text);
}

void CIEView::PageLoaded(int flag)
{
    if (m_nMapRole == PlanningMap)
        s_nMapPageLoaded = flag;
    m_bPageLoaded = flag != 0;
    m_pShell->StopMapAnimation();
    if (flag == 0) {
        m_pShell->SetMapLoadIndicator(CMapShell::LoadState::Loaded, 100, QStringLiteral("Error"));
        load(QUrl("about:blank"));
        return;
    }
    // A fresh page has no markers: the opened start-up document sends them as it loads, and
    // otherwise the document's markers are sent once.
    bool opened = false;
    if (m_pDocument) {
        if (const std::optional<QString> path = m_pShell->PendingStartupDocument()) {
            opened = m_pShell->OpenDocument(*path);
            if (opened)
                m_pShell->ClearStartupDocument();
            else
                m_pShell->ShowMessage(QString::fromStdString(LoadLocalizedString(IDS_DOCUMENT_NOTLOADED))
                                          .replace(QStringLiteral("%s"), *path));
        }
    }
    if (!opened)
        SyncMarkers();
    if (m_pStatusDialog)
        delete m_pStatusDialog;
    m_pShell->SetMapLoadIndicator(CMapShell::LoadState::Loaded, 100, QStringLiteral("Loaded"));
}

void CIEView::SyncMarkers()
{
    if (m_pFollower)
        m_pFollower->showAll();
    if (m_nMapRole == AnalysisMap)
        m_pShell->RefreshAnalysisPane();
}

void CIEView::RestoreMarkers()
{
    // The page changed markers against a refused edit: what it shows is unknown now.
    m_bMarkersKnown = false;
    if (m_pFollower)
        m_pFollower->showAll(false);
}

void CIEView::showMarkers(const std::vector<const CNetworkNode*>& nodes, bool fit)
{
    std::vector<MarkerLook> wanted;
    wanted.reserve(nodes.size());
    for (const CNetworkNode* node : nodes)
        wanted.push_back(MarkerLook::of(node, m_nMapRole == PlanningMap));
    bool sent = true;
    if (fit || !m_bMarkersKnown) {
        QJsonArray descriptions;
        for (const MarkerLook& look : wanted)
            descriptions.append(look.description());
        // The page clears its markers before it adds these: a resend never stacks markers up. A
        // fitted resend is not centred on the nodes' mean afterwards: the page fits the view to
        // every marker, and the mean's pull towards a dense cluster would push a node far from it
        // out of view.
        sent = callPage("replaceMarkers", {descriptions, fit});
    } else {
        // An edit changes a marker or two: the page is sent those, and thousands of others keep
        // their elements.
        const MarkerChanges changes = markerChanges(m_Markers, wanted);
        const int count = static_cast<int>(m_Markers.size());
        if (!changes.updated.empty()) {
            QJsonArray updates;
            for (const int index : changes.updated) {
                QJsonObject d = wanted[index].description();
                d.insert(QStringLiteral("index"), index);
                updates.append(d);
            }
            sent = callPage("updateMarkers", {updates, count});
        }
        if (changes.removed > 0 || changes.inserted > 0) {
            QJsonArray inserted;
            for (int i = 0; i < changes.inserted; ++i)
                inserted.append(wanted[changes.spliceAt + i].description());
            sent = callPage("spliceMarkers", {changes.spliceAt, changes.removed, inserted, count}) && sent;
        }
    }
    m_Markers = std::move(wanted);
    m_bMarkersKnown = sent;
}

void CIEView::markersMovedOnPage(const QVariantList& points)
{
    // A placed marker, or a list that crossed the host's last change on its way: the page is
    // sent the full list next.
    if (points.size() != static_cast<qsizetype>(m_Markers.size())) {
        m_bMarkersKnown = false;
        return;
    }
    for (qsizetype k = 0; k < points.size(); ++k) {
        if (points[k].typeId() != QMetaType::QVariantMap)
            break;
        const QVariantMap point = points[k].toMap();
        m_Markers[k].latitude = point.value("lat").toDouble();
        m_Markers[k].longitude = point.value("lng").toDouble();
    }
}

void CIEView::markerToggledOnPage(int index)
{
    if (index < 0 || index >= static_cast<int>(m_Markers.size()))
        return;
    m_Markers[index].aggregation = !m_Markers[index].aggregation;
    m_Markers[index].hazard = false;
}

bool CIEView::callScript(const char* object, const char* name, const QJsonArray& args)
{
    if (!m_bPageLoaded)
        return false;
    // Names and arguments travel as JSON values: no text from a project becomes script.
    const QString script =
        QStringLiteral("(function (o, n, a) { var f = o && o[n];"
                       " if (typeof f === 'function') f.apply(o, a); })(%1, %2, %3);")
            .arg(QString::fromLatin1(object),
                 QString::fromUtf8(
                     QJsonDocument(QJsonArray{QString::fromLatin1(name)}).toJson(QJsonDocument::Compact))
                     .mid(1)
                     .chopped(1),
                 QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact)));
    m_pPage->runJavaScript(script);
    return true;
}

bool CIEView::callPage(const char* name, const QJsonArray& args)
{
    return callScript("window", name, args);
}

void CIEView::setAggregationStatus(int index, bool flag)
{
    callPage("setAggregationStatus", {index, flag});
    if (index >= 0 && index < static_cast<int>(m_Markers.size())) {
        m_Markers[index].aggregation = flag;
        m_Markers[index].hazard = false;
    }
}

void CIEView::setHazard(int index, bool flag)
{
    callPage("setHazard", {index, flag});
    if (index >= 0 && index < static_cast<int>(m_Markers.size()))
        m_Markers[index].hazard = flag;
}

void CIEView::removeAllHazards()
{
    callPage("removeAllHazards", {});
    for (MarkerLook& look : m_Markers)
        look.hazard = false;
}

void CIEView::animateMarker(int index)
{
    callPage("animateMarker", {index});
}

void CIEView::deleteAllMarkers()
{
    m_Markers.clear();
    m_bMarkersKnown = callPage("deleteAllMarkers", {});
}

void CIEView::setCenter(double latitude, double longitude)
{
    if (m_pExternal->hasScriptMap())
        callScript("window.map", "setCenter", {QJsonObject{{"lat", latitude}, {"lng", longitude}}});
}
