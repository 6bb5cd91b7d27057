#pragma once
#include <QPointer>
#include <QVariantList>
#include <QWebEngineView>
#include <memory>
#include <optional>
#include <vector>

#include "common/drawlinks.h"
#include "map/mapedits.h"
#include "map/mapmarkercalls.h"
#include "map/markerlooks.h"
#include "map/tilerenderer.h"

class CConnStatus;
class CMapExternal;
class CMapNodeTree;
class CMapPage;
class CMarkerFollower;
class CMapShell;
class CNetwork;
class CNetworkNode;
class CRunSession;
class CVeloraDoc;
class QJsonArray;
class QWebChannel;

// A map view: the map page in a browser, the host object the page calls as window.external,
// and the links drawn into the page's overlay tiles. Everything here runs on the GUI thread;
// workers reach a view through the post* functions, which keep their order. The markers follow
// the document: every change of the shown network's nodes replaces them.
class CIEView : public QWebEngineView, public CMapMarkerCalls {
    Q_OBJECT
public:
    enum MapRole { PlanningMap = 0, AnalysisMap = 1 };
    // Page numbers: the German page and the one for every other language.
    static constexpr int kGermanPage = 206;
    static constexpr int kEnglishPage = 199;

    explicit CIEView(int mapRole, QWidget* parent = nullptr);
    ~CIEView() override;

    int mapRole() const { return m_nMapRole; }
    // The project whose nodes the markers show; they follow its changes from now on.
    void setDocument(CVeloraDoc* document);
    CVeloraDoc* document() const { return m_pDocument; }
    void setNodeTree(CMapNodeTree* tree) { m_pNodeTree = tree; }
    CMapNodeTree* nodeTree() const { return m_pNodeTree; }
    void setShell(CMapShell* shell);
    // How the page's marker changes reach the model; straight into the document unless set.
    void setEdits(CMapEdits* edits) { m_pEdits = edits ? edits : &m_DirectEdits; }
    CMapEdits& edits() const { return *m_pEdits; }
    CMapShell& shell() const { return *m_pShell; }
    // The analysis map's network, shared with the analysis pane. The markers show it once
    // SyncMarkers is called.
    void setAttachedNetwork(std::shared_ptr<CNetwork> network) { m_pAttachedNetwork = std::move(network); }
    const std::shared_ptr<CNetwork>& attachedNetwork() const { return m_pAttachedNetwork; }
    // The network whose nodes the markers show: current network or attached network.
    CNetwork* shownNetwork() const;

    bool pageLoaded() const { return m_bPageLoaded; }
    bool mapBusy() const { return m_bMapBusy; }
    // The last value the planning page reported through setloaded.
    static int mapPageLoaded() { return s_nMapPageLoaded; }

    // Loads the page of the current language afresh (also after a language switch).
    void ReloadMapPage();
    // The page reported the end of its start-up (setloaded).
    void PageLoaded(int flag);
    // The full resend: the shown network's nodes replace the page's markers and the map moves
    // to show them, without marking the project modified.
    void SyncMarkers();
    // The markers as the document has them again, the map left where it is: for a page that
    // changed its markers against a refused edit.
    void RestoreMarkers();
    // CMapMarkerCalls: the markers are draggable on the planning map only; nothing is sent
    // while the page is not loaded (it asks for the markers once it is).
    void showMarkers(const std::vector<const CNetworkNode*>& nodes, bool fit) override;
    void animateMarker(int index) override;
    void setCenter(double latitude, double longitude) override;

    // Single-marker updates of the page.
    void setAggregationStatus(int index, bool flag);
    void setHazard(int index, bool flag);
    void removeAllHazards();
    void deleteAllMarkers();
    // The page changed its markers itself and said so: the drag or placement that reported these
    // points (the page's setpoints), the toggle of marker `index`'s icon.
    void markersMovedOnPage(const QVariantList& points);
    void markerToggledOnPage(int index);
    // The session of the run started last: while it runs, the view refuses changes and reloads.
    void setRunSession(std::shared_ptr<const CRunSession> session) { m_pRunSession = std::move(session); }
    // Whether the planner may change the network here now: the planning map, not busy, no run.
    bool allowsEdits() const;

    // Links: the overlay tiles are drawn from these.
    bool StoreLinks(const CVXDrawLinkArray& links, const linkBounds& bounds);
    void ClearLinks();
    const CTileRenderer& tileRenderer() const { return m_Renderer; }
    QString RenderTile(int x, int y, int zoom) const;

    // The handlers of the posted map messages.
    void OnSetBusy();
    void OnRemoveBusy();
    void OnShowLinks(const DrawLinksRequestPtr& request, std::optional<linkBounds> bounds);
    void OnClearLinks();
    void OnProgress(int percent);
    void OnStatusClosed();
    void OnReload();
    // The refresh command (F5, which the main window's action holds): raise the window and load
    // the page afresh, unless a run or the busy page forbids it.
    void OnRefreshCommand();

    // Thread-safe posting of the same messages.
    void postSetBusy();
    void postRemoveBusy();
    void postShowLinks(DrawLinksRequestPtr request, std::optional<linkBounds> bounds);
    void postClearLinks();
    void postProgress(int percent);
    void postReload();

    // Calls the page's global function `name` with JSON-encoded arguments; false when the page
    // is not there to take it.
    bool callPage(const char* name, const QJsonArray& args);
    // The map's legend for the colours of the links it shows.
    void showLinkLegend(LinkLegend legend);

    CMapPage* mapPage() const { return m_pPage; }
    CMapExternal* external() const { return m_pExternal; }

private:
    bool callScript(const char* object, const char* name, const QJsonArray& args);
    void onLoadStarted();
    void onLoadProgress(int percent);
    void onLoadFinished(bool ok);
    void showAlert(const QString& text);
    void setStatusText(const QString& text);
    bool simulationRunning() const;

    static int s_nMapPageLoaded;

    int m_nMapRole;
    CMapPage* m_pPage = nullptr;
    QWebChannel* m_pChannel = nullptr;
    CMapExternal* m_pExternal = nullptr;
    CVeloraDoc* m_pDocument = nullptr;
    std::unique_ptr<CMarkerFollower> m_pFollower;
    CMapNodeTree* m_pNodeTree = nullptr;
    CMapShell* m_pShell = nullptr;
    std::unique_ptr<CMapShell> m_pNoShell;
    CMapEdits m_DirectEdits;
    CMapEdits* m_pEdits = &m_DirectEdits;
    std::shared_ptr<CNetwork> m_pAttachedNetwork;
    std::shared_ptr<const CRunSession> m_pRunSession;
    QPointer<CConnStatus> m_pStatusDialog;
    CTileRenderer m_Renderer;
    // What the page shows of each marker, while it is known (not before the first full list of
    // a page, nor after the page changed markers without the host's knowing how).
    std::vector<MarkerLook> m_Markers;
    bool m_bMarkersKnown = false;
    bool m_bPageLoaded = false;
    bool m_bMapBusy = false;
    bool m_bLoading = false;
};
