/*
 * Builds the main window and ties its parts together: the navigation pane at the left, map tabs
 * above output and metadata tabs at the right, and the status bar. The constructor creates the
 * parts in the order they depend on each other, then a timer keeps the command states current.
 * Category panes carry their category as a widget property, so lookups do not rely on positions.
 * Map loading reports arrive through the shell and end in the progress bar and map pane. Closing
 * can be refused and tried again by the window itself, once page loads or a run have ended.
 */
#include "ui/frame/mainframe.h"

#include <thread>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>

#include "map/mapview.h"
#include "model/networksmap.h"
#include "model/veloradoc.h"
#include "strings/stringids.h"
#include "ui/analysis/analysismapviews.h"
#include "ui/app/appsettings.h"
#include "ui/app/uitext.h"
#include "ui/app/windowplacement.h"
#include "ui/configuration/networksbar.h"
#include "ui/editing/edithistory.h"
#include "ui/frame/filecommands.h"
#include "ui/frame/framemapshell.h"
#include "ui/frame/helpdocument.h"
#include "ui/frame/keystate.h"
#include "ui/frame/mappaneanimation.h"
#include "ui/frame/navigationpane.h"
#include "ui/frame/planningoverlays.h"
#include "ui/frame/tabview.h"
#include "ui/frame/veloraapp.h"
#include "ui/frame/viewsplitter.h"
#include "ui/metadata/gridview.h"
#include "ui/metadata/metadataview.h"
#include "ui/simulation/loadcontroller.h"
#include "ui/simulation/runcontroller.h"
#include "ui/simulation/warningbar.h"
#include "ui/simulation/warningtitle.h"
#include "ui/widgets/previewpane.h"

// The order of the steps matters. File commands, runs and history come before the views, which
// connect to them or take pointers to them. The overlays dereference panes that must exist by
// then. Menus and status bar precede the full relabelling, which updates the menus and writes to
// the status bar.
CMainFrame::CMainFrame(CVeloraDoc& doc, QWidget* parent) : QMainWindow(parent), m_Doc(doc)
{
    setObjectName(QStringLiteral("MainFrame"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/velora-studio.png")));
    m_pFileCommands = new CFileCommands(*this, m_Doc, *this);
    m_pRuns = new CRunController(*this, *this, *this);
    m_pHistory = std::make_unique<CEditHistory>(m_Doc);
    createViews();
    new CPlanningOverlays(*this, *new CLoadController(m_Doc, *m_pSimulationBar, *m_pResultsBar,
                                                      *m_pPlanningMap, *m_pOutput, *this));
    createMenus();
    createToolBar();
    createStatusBar();
    relabel(true);
    placeOnScreen();
    // Loaded after the status bar exists, because the page's loading reports go to its progress
    // bar and map pane.
    m_pPlanningMap->ReloadMapPage();

    // Availability follows the model, the page and the run state; checked as often as an idle
    // loop would, and at once where the frame itself changes something.
    m_CommandStates.setInterval(200);
    connect(&m_CommandStates, &QTimer::timeout, this, &CMainFrame::refreshCommandStates);
    m_CommandStates.start();
    // The first check is made directly; otherwise the commands would keep their initial state
    // until the timer first fires.
    refreshCommandStates();
}

CMainFrame::~CMainFrame()
{
    // The application object is told first, before parts of the frame start to disappear.
    if (CVeloraApp* app = CVeloraApp::instance())
        app->setFrameDestroyed();
    // The views outlive this body; from now on they talk to no window.
    for (CIEView* view : {m_pPlanningMap, m_pAnalysisMap})
        if (view)
            view->setShell(nullptr);
    // Deleted by hand while the views and the other members still exist. The child widgets go
    // later, in the base class destructor, when the members, the shell among them, are already
    // gone.
    delete m_pRuns;
    delete m_pFileCommands;
}

void CMainFrame::createViews()
{
    // Left: the navigation pane with the work categories in their tab order: network
    // configuration, simulation, network analysis (the warning is added at the first warning).
    // Each category pane is constructed here and added with addCategoryPane.
    m_pNavigation = new CNavigationPane(this);
    auto* dock = new QDockWidget(this);
    dock->setObjectName(QStringLiteral("NavigationDock"));
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    // An empty widget in place of the title bar hides it; together with the missing dock features
    // the pane cannot be moved, floated or closed.
    dock->setTitleBarWidget(new QWidget(dock));
    dock->setWidget(m_pNavigation);
    dock->setMinimumWidth(300);
    addDockWidget(Qt::LeftDockWidgetArea, dock);
    connect(m_pNavigation, &CNavigationPane::activeCategoryChanged, this, &CMainFrame::onCategoryChanged);

    // Right: the maps above, the output pane and the metadata views below.
    m_pSplitter = new CViewSplitter(this);
    m_pTopView = new CTabView(m_pSplitter);
    m_pBottomView = new CTabView(m_pSplitter);
    if (CVeloraApp* app = CVeloraApp::instance())
        m_pBottomView->setFont(app->regularFont());
    m_pOutput = new CPreviewPane(m_pBottomView);
    // The output pane asks for the map tab through this function whenever it needs it, so it holds
    // no copy that could go stale.
    m_pOutput->setActiveTabSource([this] { return activeMapTab(); });
    m_pBottomView->addLabelledTab(m_pOutput, IDS_PREVIEWPANE, IDS_OUTPUTTIP);
    // The shell must exist before the first map view, since createMapView hands its pointer to the
    // view.
    m_pShell = std::make_unique<CFrameMapShell>(*this);
    m_pPlanningMap = createMapView(CIEView::PlanningMap);
    // One signal with a flag serves two slots of the view: true sets the busy state and false
    // removes it.
    connect(this, &CMainFrame::planningMapBusy, m_pPlanningMap,
            [this](bool busy) { busy ? m_pPlanningMap->OnSetBusy() : m_pPlanningMap->OnRemoveBusy(); });
    connect(this, &CMainFrame::planningMapShowLinks, m_pPlanningMap, &CIEView::OnShowLinks);
    connect(this, &CMainFrame::planningMapClearLinks, m_pPlanningMap, &CIEView::OnClearLinks);
    connect(this, &CMainFrame::planningMapProgress, m_pPlanningMap, &CIEView::OnProgress);
    // The metadata grid and the node metadata view follow as lower tabs 1 and 2. The category
    // panes come after the tab views, since adding the first category already switches to it.
    m_pNetworksBar = new CNetworksBar(m_Doc, m_pNavigation);
    m_pGridView = new CGridView(m_Doc, m_pBottomView);
    m_pBottomView->addLabelledTab(m_pGridView, IDS_METADATAGRID, IDS_METADATANETWORKTIP);
    m_pMetaDataView = new CMetaDataView(m_Doc, m_pBottomView);
    m_pBottomView->addLabelledTab(m_pMetaDataView, IDS_METADATAITEM, IDS_METADATANODETIP);
    // The bar is given both metadata views and the history before its initial update below, so
    // these links are in place when it first fills itself.
    m_pNetworksBar->setMetadataViews(m_pMetaDataView, m_pGridView);
    m_pNetworksBar->setEditHistory(m_pHistory.get());
    m_pGridView->setEditHistory(m_pHistory.get());
    m_pMetaDataView->setEditHistory(m_pHistory.get());
    connect(m_pNetworksBar, &CNetworksBar::metadataTabRequested, m_pBottomView, [this](QWidget* view) {
        // Only while planning: the analysis keeps its output in front when it brings a network in.
        if (activeCategory() == Category::Configuration)
            m_pBottomView->setCurrentWidget(view);
    });
    connect(this, &CMainFrame::languageChanged, m_pNetworksBar, &CNetworksBar::ApplyLanguage);
    connect(this, &CMainFrame::languageChanged, m_pGridView, &CGridView::Relabel);
    connect(this, &CMainFrame::languageChanged, m_pMetaDataView, &CMetaDataView::Relabel);
    connect(this, &CMainFrame::configurationSelectionShown, m_pNetworksBar, &CNetworksBar::RefreshFields);
    m_pNetworksBar->OnInitialUpdate();
    m_pPlanningMap->setNodeTree(m_pNetworksBar);
    connect(m_pFileCommands, &CFileCommands::documentReset, this, &CMainFrame::onDocumentReset);
    connect(m_pFileCommands, &CFileCommands::projectLoaded, this, &CMainFrame::onProjectLoaded);
    {
        // The menus do not exist yet: the switch to the first category is not announced.
        const QSignalBlocker quiet(m_pNavigation);
        addCategoryPane(m_pNetworksBar, Category::Configuration, IDS_NETWORKBARTITLE, IDS_NETWORKBARTIP);
    }
    createPanes();
    setCentralWidget(m_pSplitter);
    // Connected last, so that adding tabs above does not call the handlers while the window is
    // still half built.
    connect(m_pTopView, &QTabWidget::currentChanged, this, &CMainFrame::onUpperTabChanged);
    connect(m_pBottomView, &QTabWidget::currentChanged, this, &CMainFrame::onLowerTabChanged);
}

// Both maps are made here, so they share document and shell and differ in role and tab label. The
// caller starts the page load, which leaves room to set up the view first.
CIEView* CMainFrame::createMapView(int role)
{
    auto* view = new CIEView(role, m_pTopView);
    view->setDocument(&m_Doc);
    view->setShell(m_pShell.get());
    m_pTopView->addLabelledTab(view,
                               role == CIEView::PlanningMap ? IDS_NETWORKBARTITLE : IDS_RESULTSBARTITLE);
    // Whether the page is still loading decides how the window closes.
    view->setProperty("loading", false);
    // The property is a plain flag that mapPagesLoading reads. Qt reports loadFinished for failed
    // and stopped loads too, so the flag does not stay set after a stop.
    connect(view, &QWebEngineView::loadStarted, view, [view] { view->setProperty("loading", true); });
    connect(view, &QWebEngineView::loadFinished, view, [view] { view->setProperty("loading", false); });
    // A language change loads the page afresh, so that the page follows the new language too.
    connect(this, &CMainFrame::languageChanged, view, &CIEView::ReloadMapPage);
    return view;
}

CIEView* CMainFrame::ensureAnalysisMap()
{
    // The analysis map is created on first need and then reused, so other code has to expect a
    // null pointer until then. The run session is set before the page is loaded.
    if (!m_pAnalysisMap) {
        m_pAnalysisMap = createMapView(CIEView::AnalysisMap);
        m_pAnalysisMap->setRunSession(m_pRuns->session());
        m_pAnalysisMap->ReloadMapPage();
    }
    return m_pAnalysisMap;
}

void CMainFrame::onDocumentReset()
{
    // The project was replaced: no results or links of the old one stay (the markers follow
    // the document).
    m_pRuns->setResultRows(0);
    // The analysis map may not have been created yet, hence the null check.
    for (CIEView* view : {m_pPlanningMap, m_pAnalysisMap})
        if (view)
            view->ClearLinks();
}

void CMainFrame::onProjectLoaded()
{
    // Every network into the tree with its nodes and the current one selected, which brings its
    // nodes onto the map.
    if (const CNetworksMap* networks = m_Doc.networks()) {
        // For each network the item comes first, then its nodes, then the expansion, as the later
        // calls refer to what the earlier ones added.
        for (const auto& [key, network] : *networks) {
            m_pNetworksBar->AddNetworkItem(*network);
            for (const auto& node : network->nodes())
                if (node) {
                    // The back pointer is set before the node goes into the tree, so code reached
                    // from there can already find the node's network.
                    node->setNetwork(network.get());
                    m_pNetworksBar->AddNodeItem(*node);
                }
            m_pNetworksBar->ExpandNetworkItem(*network);
            // Selection waits until the network's nodes are in the tree, because selecting acts on
            // them.
            if (network->isCurrent())
                m_pNetworksBar->SelectNetworkItem(*network);
        }
    }
    activateCategory(Category::Configuration);
}

CIEView* CMainFrame::activeMapView() const
{
    // Falls back to the planning map when another tab is in front or the analysis map does not
    // exist.
    return activeMapTab() == AnalysisMapTab && m_pAnalysisMap ? m_pAnalysisMap : m_pPlanningMap;
}

bool CMainFrame::mapPagesLoading() const
{
    for (const CIEView* view : {m_pPlanningMap, m_pAnalysisMap})
        if (view && view->property("loading").toBool())
            return true;
    return false;
}

void CMainFrame::placeOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen there is nothing to fit the window to, so only the size is set and the
    // stored placement is not read.
    if (!screen) {
        resize(kPreferredSize);
        return;
    }
    // The title bar and borders are not known before the window is shown; a typical allowance
    // keeps the status bar above a panel at the screen's bottom.
    const QSize margins(8, 38);
    const WindowPlacement place = placeMainWindow(screen->availableGeometry(), kPreferredSize, margins,
                                                  CAppSettings().windowPlacement());
    // The placement describes the window with its frame, while resize takes the inner size: a
    // frame of 1008 by 738 gives 1000 by 700. The move below takes the frame's corner, so it needs
    // no correction.
    resize(place.rect.size() - margins);
    move(place.rect.topLeft());
    // Added to the present state after size and position are set, so leaving the maximized state
    // returns to them.
    if (place.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void CMainFrame::createStatusBar()
{
    QStatusBar* bar = statusBar();
    m_pProgress = new QProgressBar(bar);
    m_pProgress->setRange(0, 100);
    m_pProgress->setValue(0);
    m_pProgress->setTextVisible(true);
    m_pProgress->setMaximumWidth(160);
    m_pMapPane = new QLabel(uiText(IDS_MAPPANE_LOADING), bar);
    m_pMapPane->setMinimumWidth(90);
    bar->addPermanentWidget(m_pProgress);
    bar->addPermanentWidget(m_pMapPane);
    const char* const keys[3] = {"CAP", "NUM", "SCRL"};
    // The order of captions must match the order of states in refreshKeyStates, as the two are
    // joined only by index.
    for (int i = 0; i < 3; ++i) {
        m_pKeyPanes[i] = new QLabel(QString::fromLatin1(keys[i]), bar);
        m_pKeyPanes[i]->setEnabled(false);
        bar->addPermanentWidget(m_pKeyPanes[i]);
    }
    m_MapPaneAnimation.setInterval(500);
    connect(&m_MapPaneAnimation, &QTimer::timeout, this, [this] {
        // The remainder returns to frame 0 after the last one: with 4 frames, index 3 is followed
        // by 0.
        m_nMapPaneFrame = (m_nMapPaneFrame + 1) % mapPaneFrameCount();
        m_pMapPane->setPixmap(mapPaneFrame(m_nMapPaneFrame));
    });
    // Starts the animation at once, so the pane shows a picture until something stops it.
    AnimateMapPane(true);
}

void CMainFrame::refreshKeyStates()
{
    // Where the window system does not tell the lock keys, the panes stay greyed out.
    const std::optional<LockKeyStates> keys = readLockKeyStates();
    // An empty reading makes all three false, because keys is tested before its fields are used.
    const bool on[3] = {keys && keys->caps, keys && keys->num, keys && keys->scroll};
    for (int i = 0; i < 3; ++i)
        m_pKeyPanes[i]->setEnabled(on[i]);
}

void CMainFrame::AnimateMapPane(bool on)
{
    if (on) {
        // Starting again while it already runs begins anew with the first picture and restarts the
        // interval.
        m_nMapPaneFrame = 0;
        m_pMapPane->setPixmap(mapPaneFrame(0));
        m_MapPaneAnimation.start();
        return;
    }
    // A label holds either a picture or a text. The timer must stop first, or its next tick would
    // replace the text again.
    m_MapPaneAnimation.stop();
    const QString text = mapPaneText();
    // The text is the one SetMapLoadIndicator last stored; before any report the loading caption
    // is used.
    m_pMapPane->setText(text.isEmpty() ? uiText(IDS_MAPPANE_LOADING) : text);
}

QString CMainFrame::mapPaneText() const
{
    return m_pMapPane->property("stateText").toString();
}

int CMainFrame::progressValue() const
{
    return m_pProgress->value();
}

// The state chooses the caption and also limits the bar, the value is the wanted position, and ok
// chooses between normal and red. A failure therefore shows an empty bar and the error caption.
void CMainFrame::SetMapLoadIndicator(int state, int value, bool ok)
{
    if (ok) {
        m_pProgress->setRange(0, 100);
        m_pProgress->setStyleSheet(QString());
    } else {
        // On failure the range ends at the value, and qMax keeps the maximum from dropping below
        // the minimum of 0.
        m_pProgress->setRange(0, qMax(0, value));
        m_pProgress->setStyleSheet(QStringLiteral("QProgressBar { color: rgb(255,0,0); } "
                                                  "QProgressBar::chunk { background-color: rgb(255,0,0); }"));
    }
    QString text;
    // Only states 0 and 100 have a caption; for the values between them the earlier caption stays.
    if (state == 100)
        text = uiText(ok ? IDS_MAPPANE_LOADED : IDS_MAPPANE_ERROR);
    else if (state == 0)
        text = uiText(IDS_MAPPANE_LOADING);
    if (!text.isEmpty()) {
        // Stored even while the animation runs, so that AnimateMapPane can show it on stopping.
        // Setting it on the label now would interrupt the pictures.
        m_pMapPane->setProperty("stateText", text);
        if (!m_MapPaneAnimation.isActive())
            m_pMapPane->setText(text);
    }
    // A negative value means no new position: the bar keeps its value and the status bar is
    // redrawn immediately.
    if (value < 0) {
        statusBar()->repaint();
        return;
    }
    // The smaller of value and state wins. State 100 with value 40 shows 40, state 30 with value
    // 100 shows 30, and state 0 shows 0 whatever the value.
    const int p = ok && state >= 1 ? state : 0;
    m_pProgress->setValue(qMin(value, p));
}

void CMainFrame::setMapPageLoaded(bool loaded)
{
    m_bMapPageLoaded = loaded;
    // Refreshes right away instead of leaving the commands up to 200 ms behind the page.
    refreshCommandStates();
}

int CMainFrame::activeMapTab() const
{
    // Without the tab widget, or with an index not above the planning tab, the planning tab is
    // reported, so callers get a usable answer while the window is being built.
    return m_pTopView && m_pTopView->currentIndex() > PlanningMapTab ? m_pTopView->currentIndex()
                                                                     : PlanningMapTab;
}

int CMainFrame::addCategoryPane(QWidget* pane, Category category, unsigned captionId, unsigned tipId)
{
    // The mark has to be on the pane before it is added, since adding can switch to it and the
    // change handler may ask for its category.
    pane->setProperty("veloraCategory", static_cast<int>(category));
    return m_pNavigation->addCategory(pane, captionId, tipId);
}

CMainFrame::Category CMainFrame::categoryOf(int index) const
{
    const QWidget* page = m_pNavigation->page(index);
    // A missing page and a page without the mark both give None, so an index of -1 needs no check
    // by the caller, provided that page() answers it with null.
    if (!page)
        return Category::None;
    const QVariant kind = page->property("veloraCategory");
    return kind.isValid() ? static_cast<Category>(kind.toInt()) : Category::None;
}

int CMainFrame::categoryIndex(Category category) const
{
    // Searches by mark because positions depend on which panes have been added. The result is -1
    // for a category that has no pane yet, such as the warning before its first use.
    for (int i = 0; i < m_pNavigation->count(); ++i)
        if (categoryOf(i) == category)
            return i;
    return -1;
}

CMainFrame::Category CMainFrame::activeCategory() const
{
    return categoryOf(m_pNavigation->activeCategory());
}

void CMainFrame::activateCategory(Category category)
{
    const int index = categoryIndex(category);
    // A category without a pane is ignored and the present one stays active.
    if (index >= 0)
        m_pNavigation->setActiveCategory(index);
}

void CMainFrame::relabel(bool full)
{
    relabelMenus();
    m_pHistory->relabel();
    m_pFileCommands->updateWindowTitle();
    // The short form renews menus, history texts and window title only. The full form also
    // relabels the panes and sends languageChanged, which makes the map pages load again.
    if (!full)
        return;
    m_pNavigation->relabel();
    m_pTopView->relabel();
    m_pBottomView->relabel();
    m_pOutput->relabel();
    // The warning pane exists only after the first warning, so it may be null here.
    if (m_pWarning)
        m_pWarning->relabel();
    emit languageChanged();
    statusBar()->showMessage(uiTextByName("AFX_IDS_IDLEMESSAGE"));
}

void CMainFrame::postRobustnessWarning(COutputEntryList explanation)
{
    // Queued, so the call returns at once and the handler runs later from the event loop of the
    // frame's thread. The explanation is moved into the function object, which keeps it alive
    // until then. With the frame as context, a pending call is dropped if the frame is destroyed.
    QMetaObject::invokeMethod(
        this, [this, explanation = std::move(explanation)] { onRobustnessWarning(explanation); },
        Qt::QueuedConnection);
}

void CMainFrame::postWarningAnswered()
{
    QMetaObject::invokeMethod(this, &CMainFrame::onWarningAnswered, Qt::QueuedConnection);
}

void CMainFrame::postBackToPlanning(int category)
{
    // The number is a position in the navigation pane, as the handler passes it straight to
    // setActiveCategory; it is not a Category value.
    QMetaObject::invokeMethod(
        this, [this, category] { onBackToPlanning(category); }, Qt::QueuedConnection);
}

void CMainFrame::showRunResults(const ResultsTable& table, const arma::mat& rankVector,
                                const CutEdgeList& minimalCutEdges, std::shared_ptr<const CNetwork> network)
{
    // Table, vector and edges go out as references, while the network travels as a shared pointer
    // that receivers can keep.
    emit resultsDelivered(table, rankVector, minimalCutEdges, std::move(network));
}

void CMainFrame::onBackToPlanning(int category)
{
    m_pNavigation->setActiveCategory(category);
    updateGeometry();
}

void CMainFrame::openHelpFile(const QString& name)
{
    // A relative name is looked up in the installation folder; QDir returns an absolute one
    // unchanged.
    openHelpDocument(this, QDir(CAppSettings().installPath()).filePath(name));
}

// Polls the given condition every 20 ms from the event loop, so the window is not blocked. When
// the condition turns false, one more second passes and close() starts the whole closing sequence
// again, including its checks.
void CMainFrame::closeWhenDone(const std::function<bool()>& stillWaiting)
{
    // One wait at a time: a second request is dropped, as the pending one will repeat all checks
    // anyway.
    if (m_bClosingWait)
        return;
    m_bClosingWait = true;
    auto* poll = new QTimer(this);
    poll->setInterval(20);
    connect(poll, &QTimer::timeout, this, [this, poll, stillWaiting] {
        if (stillWaiting())
            return;
        poll->stop();
        // deleteLater is used because the timer is still inside its own signal at this point.
        poll->deleteLater();
        QTimer::singleShot(1000, this, [this] {
            // The flag must be cleared before close(), or closeEvent would ignore the very event
            // it was waiting for.
            m_bClosingWait = false;
            close();
        });
    });
    poll->start();
}

// The checks run in a fixed order: a pending wait, loading pages, a running simulation, then
// unsaved changes. The first three can refuse the event before the user is asked about saving, so
// the question appears only when the window can really close.
void CMainFrame::closeEvent(QCloseEvent* event)
{
    CAppSettings settings;
    settings.setOutlookAnimation(true);
    // A window that is not shown has no measured frame, so the stored placement is left alone. The
    // settings are written even if the closing is refused further down.
    if (isVisible()) {
        const QRect client = geometry();
        const QRect frame = frameGeometry();
        // The frame's width on each side: an inner left edge at 108 and an outer one at 100 give
        // 8.
        const QMargins decoration(client.left() - frame.left(), client.top() - frame.top(),
                                  frame.right() - client.right(), frame.bottom() - client.bottom());
        // normalGeometry gives the size to return to, even when maximized, but without the frame.
        // The margins add it, which matches the outer rectangle that placeOnScreen expects.
        settings.setWindowPlacement({normalGeometry().marginsAdded(decoration), isMaximized()});
    }
    if (m_bClosingWait) {
        event->ignore();
        return;
    }
    if (mapPagesLoading()) {
        // A page that is loading is stopped, and the window closes once it has settled.
        for (CIEView* view : {m_pPlanningMap, m_pAnalysisMap})
            if (view && view->property("loading").toBool())
                view->stop();
        // Stopping may take effect later, so the wait asks again for both views until neither is
        // loading.
        closeWhenDone([this] { return mapPagesLoading(); });
        event->ignore();
        return;
    }
    if (m_pRuns->simulationRunning()) {
        // With the warning pane in front there is no wait: it is sent back to planning and the
        // closing goes on to the save question.
        if (activeCategory() != Category::Warning) {
            // Cancel the run and close once it has ended; the window stays responsive meanwhile.
            m_pRuns->cancel();
            closeWhenDone([this] { return m_pRuns->simulationRunning(); });
            event->ignore();
            return;
        }
        if (m_pWarning)
            m_pWarning->backToPlanning();
        std::this_thread::yield();
    }
    // The last point at which closing can be refused: a false result keeps the window open with
    // the project as it is.
    if (!m_pFileCommands->SaveModified()) {
        event->ignore();
        return;
    }
    event->accept();
}
