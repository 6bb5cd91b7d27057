// The simulation and network analysis panes in the main window, and the configuration pane's
// map: which signals reach which view.
#include "analysis/calibrationfile.h"
#include "analysis/freshplan.h"
#include "display/outputentry.h"
#include "map/mapview.h"
#include "model/network.h"
#include "model/safefile.h"
#include "model/veloradoc.h"
#include "strings/localizedstring.h"
#include "strings/stringids.h"
#include "ui/analysis/analysismapviews.h"
#include "ui/analysis/resultsbar.h"
#include "ui/configuration/networksbar.h"
#include "ui/editing/edithistory.h"
#include "ui/frame/filecommands.h"
#include "ui/frame/mainframe.h"
#include "ui/frame/navigationpane.h"
#include "ui/frame/tabview.h"
#include "ui/simulation/runcontroller.h"
#include "ui/simulation/simulationbar.h"
#include "ui/widgets/previewpane.h"
#include "ui/widgets/prompts.h"

// Creates the simulation and analysis panes, gives them their callbacks into the window and routes
// their signals to the maps and tabs. A run goes from the simulation pane through the run starter
// to the run controller; its session is handed back to the pane and the maps, and its results
// return through resultsDelivered. The analysis pane reaches its map through callbacks, because
// that map is created only on demand. The navigation pane, output pane, networks pane, planning
// map, edit history, file commands and run controller must exist beforehand, since they are used
// here at once.
void CMainFrame::createPanes()
{
    // The page's marker changes become steps too; the markers follow the document by themselves.
    m_pNetworksBar->setMapCalls(m_pPlanningMap);
    m_pPlanningMap->setEdits(m_pHistory.get());

    m_pSimulationBar = new CSimulationBar(m_Doc, m_pNavigation);
    m_pSimulationBar->setOutputPane(m_pOutput);
    // The path is worked out on each request, so the proposal follows the project's current file
    // name.
    m_pSimulationBar->setResultsPathProposal(
        [this] { return m_pFileCommands->proposedPath(QStringLiteral("rfr")); });
    // Decides whether a run begins at all: false tells the pane that none was started, either
    // because the calibration could not be used or because the run controller declined.
    m_pSimulationBar->setRunStarter([this](CNetwork& network) {
        // The project's calibration, which the document holds, is the model of every run of its
        // networks.
        const std::string project = m_pFileCommands->path().toStdString();
        // Stays empty when the project has no calibration for the network's frequency band; the
        // run is then started without channel parameters, which is different from the failure
        // handled below.
        std::optional<ChannelParameters> channel;
        try {
            channel = documentCalibration(m_Doc, network.frequencyBand(), calibrationPathOf(project));
        } catch (const std::exception& error) {
            // Only the file name goes into the message, together with the error's own text.
            // Returning false afterwards keeps a run from going ahead without the calibration the
            // project asks for.
            const std::string file = fileNameOf(calibrationPathOf(project));
            prompts::message(this, QString::fromStdString(
                                       COutputEntry::message(IDS_CALIBRATION_UNUSABLE,
                                                             {file, std::string(error.what())}, localizedText)
                                           .render(localizedText)));
            return false;
        }
        // The pane names the calibration file only if its parameters go into this run; the empty
        // value replaces a name left from an earlier one.
        m_pSimulationBar->showChannelModel(
            channel ? std::optional<QString>(QString::fromStdString(fileNameOf(calibrationPathOf(project))))
                    : std::nullopt);
        return m_pRuns->startSimulation(&network, channel);
    });
    // A run's session reaches the pane and the maps that refuse actions while it goes.
    connect(m_pRuns, &CRunController::sessionStarted, this,
            [this](const std::shared_ptr<CRunSession>& session) {
                m_pSimulationBar->setRunSession(session);
                m_pPlanningMap->setRunSession(session);
                // The analysis map may not have been created yet when a run starts.
                if (m_pAnalysisMap)
                    m_pAnalysisMap->setRunSession(session);
            });
    connect(this, &CMainFrame::resultsDelivered, m_pSimulationBar,
            [this](const ResultsTable& table, const arma::mat& rank, const CutEdgeList& cut,
                   std::shared_ptr<const CNetwork> network) {
                // The pane's results are also what the comparison hook below reads later, so a
                // delivered run can serve as the plan without being repeated.
                m_pSimulationBar->setResults(table, rank, cut, std::move(network));
                m_pRuns->setResultRows(static_cast<int>(table.rowCount()));
            });
    // Signals are passed on as signals of the window. The pane needs no knowledge of the map, and
    // other listeners, such as the record of shown links kept for the exports, receive the same
    // requests.
    connect(m_pSimulationBar, &CSimulationBar::mapBusy, this, &CMainFrame::planningMapBusy);
    connect(m_pSimulationBar, &CSimulationBar::mapShowLinks, this, &CMainFrame::planningMapShowLinks);
    connect(m_pSimulationBar, &CSimulationBar::outputTabRequested, this,
            [this] { m_pBottomView->setCurrentWidget(m_pOutput); });
    connect(this, &CMainFrame::languageChanged, m_pSimulationBar, &CSimulationBar::Relabel);
    connect(m_pFileCommands, &CFileCommands::documentReset, m_pSimulationBar, &CSimulationBar::Reset);
    addCategoryPane(m_pSimulationBar, Category::Simulation, IDS_SIMULATIONBARTITLE, IDS_SIMULATIONBARTIP);

    m_pResultsBar = new CResultsBar(m_Doc, *m_pNetworksBar, m_pNavigation);
    m_pResultsBar->setOutputPane(m_pOutput);
    // The map is passed as functions, not as a pointer: the member is still null here, and a copy
    // would stay null after the map is created. The first function may return null, the second
    // creates the map if needed, and the third brings its tab forward.
    m_pAnalysisViews = std::make_unique<CAnalysisMapViews>(
        m_Doc, *m_pPlanningMap, [this] { return m_pAnalysisMap; }, [this] { return ensureAnalysisMap(); },
        [this] { m_pTopView->setCurrentWidget(m_pAnalysisMap); });
    m_pResultsBar->setAnalysisMap(m_pAnalysisViews.get());
    m_pResultsBar->setDocumentHooks([this] { return m_pFileCommands->SaveModified(); },
                                    [this] { m_pFileCommands->NewUntitledDocument(); });
    // The plan of a comparison: the simulation pane's best result when it is of this network as it
    // is now, else a run of its own.
    m_pResultsBar->setPlanHooks(
        [this](CNetwork& network, const std::optional<ChannelParameters>& channel) {
            // The stored results are used only if there are rows, the network is the very object
            // that is current in the document, and the results still match it. Testing the row
            // count first also means that bestResultRow is not asked to choose from an empty
            // table.
            const ResultsTable& table = m_pSimulationBar->results();
            if (table.rowCount() > 0 && &network == m_Doc.existingCurrentNetwork()
                && m_pSimulationBar->resultsCurrent())
                return std::optional(
                    plannedRoutesOfRow(table, bestResultRow(m_pSimulationBar->rankVector())));
            return routesOfFreshRun(network, channel);
        },
        [this] { return m_pFileCommands->path(); });
    connect(m_pResultsBar, &CResultsBar::nodeSelectionRequested, this, [this](int index) {
        // The index comes from the analysis pane and need not fit the current network. With five
        // nodes, 0 to 4 pass, provided the place holds a node; anything else is ignored without
        // changing selection or tab.
        CNetwork* network = m_Doc.existingCurrentNetwork();
        if (!network || index < 0 || index >= network->nodeCount() || !network->node(index))
            return;
        m_pNetworksBar->SelectNodeItem(*network->node(index));
        m_pPlanningMap->animateMarker(index);
        m_pTopView->setCurrentWidget(m_pPlanningMap);
    });
    // Both panes feed the same window signal, so the planning map and the exports do not
    // distinguish who asked for the links.
    connect(m_pResultsBar, &CResultsBar::planningMapShowLinks, this, &CMainFrame::planningMapShowLinks);
    connect(m_pResultsBar, &CResultsBar::planningTabRequested, this,
            [this] { m_pTopView->setCurrentWidget(m_pPlanningMap); });
    // The analysis map exists once results were loaded; until then its updates have no reader.
    connect(m_pResultsBar, &CResultsBar::analysisMapBusy, this, [this](bool busy) {
        if (m_pAnalysisMap)
            busy ? m_pAnalysisMap->OnSetBusy() : m_pAnalysisMap->OnRemoveBusy();
    });
    connect(m_pResultsBar, &CResultsBar::analysisMapShowLinks, this,
            [this](const DrawLinksRequestPtr& request, std::optional<linkBounds> bounds) {
                if (m_pAnalysisMap)
                    m_pAnalysisMap->OnShowLinks(request, bounds);
            });
    connect(this, &CMainFrame::languageChanged, m_pResultsBar, &CResultsBar::Relabel);
    connect(m_pFileCommands, &CFileCommands::documentReset, m_pResultsBar, &CResultsBar::Reset);
    // A results file opened through the file commands is handed to this pane for loading.
    connect(m_pFileCommands, &CFileCommands::resultsFileOpened, m_pResultsBar,
            &CResultsBar::LoadHandedResults);
    // Added last, when the pane's hooks and connections are complete, so it is already wired when
    // it can first be selected.
    addCategoryPane(m_pResultsBar, Category::Analysis, IDS_RESULTSBARTITLE, IDS_RESULTSBARTIP);
}
