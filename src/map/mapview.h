#pragma once
#include <QPointer>
#include <QWebEngineView>
#include <memory>
#include <optional>
#include <vector>

#include "map/core/drawlinks.h"
#include "map/mapedits.h"
#include "map/tilerenderer.h"

class CConnStatus;
class CMapExternal;
class CMapNodeTree;
class CMapPage;
class CMapShell;
class CNetwork;
class CNetworkNode;
class CVeloraDoc;
class QJsonArray;
class QWebChannel;

// A map view: the map page in a browser, the host object the page calls as window.external,
// and the links drawn into the page's overlay tiles. Everything here runs on the GUI thread;
// workers reach a view through the post* functions, which keep their order.
class CIEView : public QWebEngineView {
    Q_OBJECT
public:
    enum MapRole { PlanningMap = 0, AnalysisMap = 1 };
    // Page numbers: the German page and the one for every other language.
    static constexpr int kGermanPage = 206;
    static constexpr int kEnglishPage = 199;

    explicit CIEView(int mapRole, QWidget* parent = nullptr);
    ~CIEView() override;

    int mapRole() const { return m_nMapRole; }
    void setDocument(CVeloraDoc* document) { m_pDocument = document; }
    CVeloraDoc* document() const { return m_pDocument; }
    void setNodeTree(CMapNodeTree* tree) { m_pNodeTree = tree; }
    CMapNodeTree* nodeTree() const { return m_pNodeTree; }
    void setShell(CMapShell* shell);
    // How the page's marker changes reach the model; straight into the document unless set.
    void setEdits(CMapEdits* edits) { m_pEdits = edits ? edits : &m_DirectEdits; }
    CMapEdits& edits() const { return *m_pEdits; }
    CMapShell& shell() const { return *m_pShell; }
    // The analysis map's network, shared with the analysis pane.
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
    // Shows the shown network's nodes as markers, without marking the project modified.
    void SyncMarkers();
    // Appends markers for the nodes (in node order); false when the page is not loaded.
    bool ShowNodes(const std::vector<const CNetworkNode*>& nodes, bool draggable);

    // Single-marker updates of the page.
    void setRFNodeTitle(int index, const std::string& title);
    void setAggregationStatus(int index, bool flag);
    void animateMarker(int index);
    void removeMarker(int index);
    void deleteAllMarkers();
    void setCenter(double latitude, double longitude);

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
    // F5: raise the window and load the page afresh, unless a run or the busy page forbids it.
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

    CMapPage* mapPage() const { return m_pPage; }
    CMapExternal* external() const { return m_pExternal; }

private:
    bool callScript(const char* object, const char* name, const QJsonArray& args);
    void onLoadStarted();
    void onLoadProgress(int percent);
    void onLoadFinished(bool ok);
    void showAlert(const QString& text);
    void setStatusText(const QString& text);

    static int s_nMapPageLoaded;

    int m_nMapRole;
    CMapPage* m_pPage = nullptr;
    QWebChannel* m_pChannel = nullptr;
    CMapExternal* m_pExternal = nullptr;
    CVeloraDoc* m_pDocument = nullptr;
    CMapNodeTree* m_pNodeTree = nullptr;
    CMapShell* m_pShell = nullptr;
    std::unique_ptr<CMapShell> m_pNoShell;
    CMapEdits m_DirectEdits;
    CMapEdits* m_pEdits = &m_DirectEdits;
    std::shared_ptr<CNetwork> m_pAttachedNetwork;
    QPointer<CConnStatus> m_pStatusDialog;
    CTileRenderer m_Renderer;
    bool m_bPageLoaded = false;
    bool m_bMapBusy = false;
    bool m_bLoading = false;
};
