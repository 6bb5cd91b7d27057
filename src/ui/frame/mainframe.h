#pragma once
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

#include "common/drawlinks.h"
#include "common/resultstable.h"
#include "display/outputentry.h"
#include "ui/app/commandstates.h"
#include "ui/simulation/planningmaprequests.h"
#include "ui/simulation/runwindow.h"

class CAnalysisMapViews;
class CNetwork;
class CFileCommands;
class CEditHistory;
class CFrameMapShell;
class CIEView;
class CGridView;
class CMetaDataView;
class CNetworksBar;
class CResultsBar;
class CSimulationBar;
class CNavigationPane;
class CPreviewPane;
class CRunController;
class CTabView;
class CVeloraDoc;
class CWarningBar;
class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class CViewSplitter;

// The main window: navigation pane with the work categories on the left, the maps above and the
// output pane with the metadata views below, menus, toolbar and status bar. It decides which tabs
// come forward on a category change, carries out the run's requests to show and hide the warning
// and to return to planning, and closes without ever blocking while a page loads or a run is on.
// The panes below it see it only through the small interfaces it implements.
class CMainFrame : public QMainWindow, public CCommandStates, public CRunWindow, public CPlanningMapRequests {
    Q_OBJECT
public:
    // What a category is, whatever its place in the navigation pane.
    enum class Category { Configuration, Simulation, Analysis, Warning, None };
    // The previous-category values of earlier releases.
    enum Previous { PrevSimulation = 0, PrevAnalysis = 1, PrevConfiguration = 2, PrevWarning = 3 };
    // The tabs of the upper view; the analysis map's exists once it was first needed.
    enum MapTab { PlanningMapTab = 0, AnalysisMapTab = 1 };
    // The window's client size on a screen that has room for it.
    static constexpr QSize kPreferredSize{1280, 860};

    explicit CMainFrame(CVeloraDoc& doc, QWidget* parent = nullptr);
    ~CMainFrame() override;

    CVeloraDoc& document() const override { return m_Doc; }
    CNavigationPane* navigationPane() const { return m_pNavigation; }
    CTabView* topView() const { return m_pTopView; }
    CTabView* bottomView() const { return m_pBottomView; }
    CPreviewPane* outputPane() const { return m_pOutput; }
    CNetworksBar* networksBar() const { return m_pNetworksBar; }
    CMetaDataView* metaDataView() const { return m_pMetaDataView; }
    CGridView* gridView() const { return m_pGridView; }
    CSimulationBar* simulationBar() const { return m_pSimulationBar; }
    CResultsBar* resultsBar() const { return m_pResultsBar; }
    CWarningBar* warningBar() const { return m_pWarning; }
    CIEView* planningMap() const { return m_pPlanningMap; }
    // The analysis map, created as upper tab 1 the first time results are loaded.
    CIEView* analysisMap() const { return m_pAnalysisMap; }
    CIEView* ensureAnalysisMap();
    // The map view of the front upper tab.
    CIEView* activeMapView() const;
    // A map view's page is still loading.
    bool mapPagesLoading() const;
    CFileCommands& fileCommands() const { return *m_pFileCommands; }
    // The project's undo and redo steps.
    CEditHistory& editHistory() const override { return *m_pHistory; }
    CRunController& runController() const { return *m_pRuns; }
    QAction* action(const char* name) const;

    // Adds a category pane to the navigation pane; categories are recognised by their kind.
    int addCategoryPane(QWidget* pane, Category category, unsigned captionId, unsigned tipId);
    Category categoryOf(int index) const;
    int categoryIndex(Category category) const;
    Category activeCategory() const;
    int previousCategory() const { return m_nPreviousCategory; }
    void activateCategory(Category category);

    // The active map tab; the planning map's when there is no view.
    int activeMapTab() const;
    // The planning map has reported its page loaded (or failed).
    bool mapPageLoaded() const { return m_bMapPageLoaded; }
    void setMapPageLoaded(bool loaded);

    // The status bar's progress and map panes (state 0 loading, 100 loaded).
    void SetMapLoadIndicator(int state, int value, bool ok);
    void AnimateMapPane(bool on);
    QString mapPaneText() const;
    int progressValue() const;

    // The run's window messages; callable from any thread, carried out in order on the window's.
    // The warning comes with the explanation of the verdict, for the warning pane.
    void postRobustnessWarning(COutputEntryList explanation) override;
    void postWarningAnswered() override;
    void postBackToPlanning(int category) override;

    // What the run shows in the window (CRunWindow, CPlanningMapRequests).
    QWidget& runWindow() override { return *this; }
    CPreviewPane& runOutput() override { return *m_pOutput; }
    void showRunResults(const ResultsTable& table, const arma::mat& rankVector,
                        const CutEdgeList& minimalCutEdges, std::shared_ptr<const CNetwork> network) override;
    bool hasPlanningMap() const override { return m_pPlanningMap != nullptr; }
    void setPlanningMapBusy(bool busy) override { emit planningMapBusy(busy); }
    void showPlanningMapLinks(DrawLinksRequestPtr request, std::optional<linkBounds> bounds) override
    {
        emit planningMapShowLinks(std::move(request), bounds);
    }
    void clearPlanningMapLinks() override { emit planningMapClearLinks(); }
    void showPlanningMapProgress(int percent) override { emit planningMapProgress(percent); }

    // Texts anew in the current language; `full` also relabels the panes and views.
    void relabel(bool full);
    // Availability of the commands (file commands, map reload, edit, language).
    void refreshCommandStates() override;
    // The status bar's CAP, NUM and SCRL panes from the lock keys, where they can be read.
    void refreshKeyStates();
    QLabel* keyStatePane(int index) const { return m_pKeyPanes[index]; }

signals:
    // The language changed: every pane and view relabels itself.
    void languageChanged();
    // Requests for the planning map view (busy state, links, progress).
    void planningMapBusy(bool busy);
    void planningMapShowLinks(DrawLinksRequestPtr request, std::optional<linkBounds> bounds);
    void planningMapClearLinks();
    void planningMapProgress(int percent);
    // Back in network configuration: the tree's selection is to be shown in the metadata views.
    void configurationSelectionShown();
    // A lower tab came to the front (the metadata views fill themselves).
    void lowerTabShown(QWidget* page);
    // The run's ranked results with the network they were computed on, for the simulation pane.
    void resultsDelivered(const ResultsTable& table, const arma::mat& rankVector,
                          const CutEdgeList& minimalCutEdges, std::shared_ptr<const CNetwork> network);

public slots:
    void onRobustnessWarning(const COutputEntryList& explanation = {});
    void onWarningAnswered();
    void onBackToPlanning(int category);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The first window fits the screen; a remembered place is kept where it still does.
    void placeOnScreen();
    void createMenus();
    void createToolBar();
    void createStatusBar();
    void createViews();
    // The simulation and analysis categories and the panes' map connections.
    void createPanes();
    CIEView* createMapView(int role);
    void relabelMenus();
    void onCategoryChanged(int index);
    void onDocumentReset();
    void onProjectLoaded();
    void onLowerTabChanged(int index);
    void onUpperTabChanged(int index);
    // Asks for the close again once `stillWaiting` turns false and one more second has passed.
    void closeWhenDone(const std::function<bool()>& stillWaiting);
    void openHelpFile(const QString& name);

    CVeloraDoc& m_Doc;
    CNavigationPane* m_pNavigation = nullptr;
    CTabView* m_pTopView = nullptr;
    CTabView* m_pBottomView = nullptr;
    CViewSplitter* m_pSplitter = nullptr;
    CPreviewPane* m_pOutput = nullptr;
    CNetworksBar* m_pNetworksBar = nullptr;
    CMetaDataView* m_pMetaDataView = nullptr;
    CGridView* m_pGridView = nullptr;
    CSimulationBar* m_pSimulationBar = nullptr;
    CResultsBar* m_pResultsBar = nullptr;
    std::unique_ptr<CAnalysisMapViews> m_pAnalysisViews;
    CWarningBar* m_pWarning = nullptr;
    std::unique_ptr<CFrameMapShell> m_pShell;
    CIEView* m_pPlanningMap = nullptr;
    CIEView* m_pAnalysisMap = nullptr;
    CFileCommands* m_pFileCommands = nullptr;
    std::unique_ptr<CEditHistory> m_pHistory;
    CRunController* m_pRuns = nullptr;
    QProgressBar* m_pProgress = nullptr;
    QLabel* m_pMapPane = nullptr;
    QLabel* m_pKeyPanes[3] = {};
    QTimer m_MapPaneAnimation;
    QTimer m_CommandStates;
    int m_nMapPaneFrame = 0;
    int m_nPreviousCategory = PrevWarning;
    bool m_bMapPageLoaded = false;
    bool m_bClosingWait = false;
};
