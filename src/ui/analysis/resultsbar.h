#pragma once
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "analysis/dilinks.h"
#include "common/drawlinks.h"
#include "common/resultstable.h"
#include "display/outputentry.h"
#include "display/resultstepping.h"

class CAnalysisMap;
class CNetworksBar;
class CPreviewPane;
class CResultsList;
class CVeloraDoc;
class QGroupBox;
class QPushButton;

// The network analysis pane: DI-files of a running network shown on the planning map, and
// stored simulation results loaded, listed and stepped through on the analysis map.
class CResultsBar : public QWidget {
    Q_OBJECT
public:
    CResultsBar(CVeloraDoc& doc, CNetworksBar& networks, QWidget* parent = nullptr);

    void setOutputPane(CPreviewPane* output) { m_pOutput = output; }
    void setAnalysisMap(CAnalysisMap* map) { m_pMap = map; }
    // The document's save question (false: the planner cancelled) and its reset to a new,
    // untitled project.
    void setDocumentHooks(std::function<bool()> saveModified, std::function<void()> newUntitled);

    void Relabel();
    void OnDIFile(DIMode mode);
    void ShowDIResult(const DIResult& result, const CNetwork& network, DIMode mode);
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
    int currentIndex() const { return m_Stepper.current(); }
    int cutEdgeCount() const { return m_nCutEdges; }
    CResultsList* list() const { return m_pList; }

signals:
    void planningMapShowLinks(DrawLinksRequestPtr request, std::optional<linkBounds> bounds);
    void planningTabRequested();
    void analysisMapBusy(bool busy);
    void analysisMapShowLinks(DrawLinksRequestPtr request, std::optional<linkBounds> bounds);

private:
    void load(const QString& path, const QString& shownName);
    bool pageLoaded() const;
    void showOutput(const COutputEntryList& entries);

    CVeloraDoc& m_Doc;
    CNetworksBar& m_Networks;
    CPreviewPane* m_pOutput = nullptr;
    CAnalysisMap* m_pMap = nullptr;
    std::function<bool()> m_SaveModified;
    std::function<void()> m_NewUntitled;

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
    QGroupBox* m_pResultsGroup;
    QPushButton* m_pLoad;
    QPushButton* m_pNext;
    QPushButton* m_pPrevious;
    CResultsList* m_pList;
};
