#pragma once
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "analysis/comparison.h"
#include "analysis/dilinks.h"
#include "analysis/plannedroutes.h"
#include "common/drawlinks.h"
#include "common/resultstable.h"
#include "display/outputentry.h"
#include "display/resultstepping.h"
#include "engine/channelparameters.h"

class CAnalysisMap;
class CNetworksBar;
class CPreviewPane;
class CResultsList;
class CVeloraDoc;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

// The network analysis pane: DI-files of a running network shown on the planning map, and
// stored simulation results loaded, listed and stepped through on the analysis map.
class CResultsBar : public QWidget {
    Q_OBJECT
public:
    // Output pages: the planning map tab's, where a comparison and a calibration are told beside
    // the links they concern, and the analysis map tab's.
    static constexpr std::uint16_t kPlanningPage = 0;
    static constexpr std::uint16_t kAnalysisPage = 1;

    CResultsBar(CVeloraDoc& doc, CNetworksBar& networks, QWidget* parent = nullptr);

    void setOutputPane(CPreviewPane* output) { m_pOutput = output; }
    void setAnalysisMap(CAnalysisMap* map) { m_pMap = map; }
    // The document's save question (false: the planner cancelled) and its reset to a new,
    // untitled project.
    void setDocumentHooks(std::function<bool()> saveModified, std::function<void()> newUntitled);
    // The plan a DI-file is compared with: the routes of the network on the channel model given,
    // nothing when the plan has none; and the project file beside which the calibration is kept.
    using PlanSource = std::function<std::optional<std::vector<NodeRoute>>(
        CNetwork&, const std::optional<ChannelParameters>&)>;
    void setPlanHooks(PlanSource plan, std::function<QString()> projectPath);

    void Relabel();
    void OnDIFile(DIMode mode);
    void ShowDIResult(const DIResult& result, const CNetwork& network, DIMode mode);
    // "Compare with plan": a DI-file's routes beside the plan's on the planning map, and the
    // devices whose parent differs in the pane's list.
    void OnCompareWithPlan();
    // "Calibrate from this DI-file": the channel model fitted to the DI-file shown last, kept
    // beside the project.
    void OnCalibrate();
    // The load button: asks for a results file and for unsaved changes first.
    void LoadResults();
    // A results file that the document's Open recognised; no questions of its own.
    void LoadHandedResults(const QString& path);
    void ImportResultNetwork(std::unique_ptr<CNetwork> network);
    // The analysis map has placed its markers: list the results and show the first row.
    void RefreshFromMap();
    void FillList();
    void Reset();

    void OnNext();
    void OnPrevious();
    void OnListActivated(int itemData);
    void ShowNextResult();
    void updateCommandStates();

    const ResultsTable& results() const { return m_Table; }
    const arma::mat& rankVector() const { return m_RankVector; }
    // The name of the loaded results' file.
    QString resultsFileName() const;
    int currentIndex() const { return m_Stepper.current(); }
    // The DI-file shown last, empty before one is shown.
    const QString& lastDIFile() const { return m_strLastDIFile; }
    int cutEdgeCount() const { return m_nCutEdges; }
    CResultsList* list() const { return m_pList; }
    QListWidget* differingDevices() const { return m_pDiffering; }

signals:
    void planningMapShowLinks(DrawLinksRequestPtr request, std::optional<linkBounds> bounds);
    void planningTabRequested();
    void analysisMapBusy(bool busy);
    void analysisMapShowLinks(DrawLinksRequestPtr request, std::optional<linkBounds> bounds);
    // A device of the comparison's list was clicked: its node is to be selected on the map.
    void nodeSelectionRequested(int node);

private:
    void load(const QString& path, const QString& shownName);
    bool pageLoaded() const;
    void showOutput(const COutputEntryList& entries, std::uint16_t page = kAnalysisPage);
    // The DI-file the planner picks, read; empty when cancelled or unreadable (after the message).
    QString chooseDIFile(std::string& text, const CNetwork& network);
    // The calibration kept beside the project, if any; a file that cannot be used is told.
    std::optional<ChannelParameters> projectChannel(const CNetwork& network);
    // Lists the devices whose parent differs, in the current language.
    void showDifferingDevices(const std::vector<RouteComparisonItem>& devices);

    CVeloraDoc& m_Doc;
    CNetworksBar& m_Networks;
    CPreviewPane* m_pOutput = nullptr;
    CAnalysisMap* m_pMap = nullptr;
    std::function<bool()> m_SaveModified;
    std::function<void()> m_NewUntitled;
    PlanSource m_PlanSource;
    std::function<QString()> m_ProjectPath;
    QString m_strLastDIFile;
    std::vector<RouteComparisonItem> m_Differing;

    ResultsTable m_Table;
    arma::mat m_RankVector;
    CResultStepper m_Stepper;
    int m_nCutEdges = 0;
    QString m_strFileName;
    bool m_bLoading = false;
    QTimer m_CommandStates;

    QGroupBox* m_pMeasured;
    QPushButton* m_pRoutes;
    QPushButton* m_pConnections;
    QPushButton* m_pCompare;
    QPushButton* m_pCalibrate;
    QLabel* m_pDifferingCaption;
    QListWidget* m_pDiffering;
    QGroupBox* m_pResultsGroup;
    QPushButton* m_pLoad;
    QPushButton* m_pNext;
    QPushButton* m_pPrevious;
    CResultsList* m_pList;
};
