#pragma once
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "common/drawlinks.h"
#include "common/resultstable.h"
#include "display/outputentry.h"
#include "display/resultstepping.h"

class CDocumentFollower;
class CNetwork;
class CPreviewPane;
class CResultsList;
class CRunSession;
class CVeloraDoc;
class QLabel;
class QPushButton;

// The simulation pane: start and cancel a run, step through its ranked results, list them and
// save them to a results file. What it shows goes to output page 0 and the planning map.
class CSimulationBar : public QWidget {
    Q_OBJECT
public:
    using RunStarter = std::function<bool(CNetwork& network)>;

    explicit CSimulationBar(CVeloraDoc& doc, QWidget* parent = nullptr);

    void setOutputPane(CPreviewPane* output) { m_pOutput = output; }
    // Starts the run (and the drawing of its best result) for a network; false when none started.
    void setRunStarter(RunStarter starter) { m_StartRun = std::move(starter); }
    // The session of the run started last: its running flag enables the commands, Cancel asks it
    // to stop.
    void setRunSession(std::shared_ptr<CRunSession> session) { m_pRunSession = std::move(session); }
    // Where "Save results" proposes to write: beside the project, under its name.
    void setResultsPathProposal(std::function<QString()> proposal)
    {
        m_ResultsPathProposal = std::move(proposal);
    }

    void Relabel();
    // Which channel model the run started last uses: a calibration file (its name) or the nominal
    // model.
    void showChannelModel(const std::optional<QString>& calibrationFile);
    // The run's results arrive: table, ranks and minimal cut, with the network they were computed
    // on (without one: a copy of the current network as it is now); the list is filled anew.
    void setResults(const ResultsTable& table, const arma::mat& rankVector,
                    const CutEdgeList& minimalCutEdges, std::shared_ptr<const CNetwork> network = nullptr);
    // Document cleared or project loaded: no results, empty output page 0.
    void Reset();

    void OnStart();
    // F9 and Ctrl+R: starts as the button does, when the button takes it.
    void startFromKeyboard();
    void OnCancel();
    void OnNext();
    void OnPrevious();
    void OnListActivated(int itemData);
    void OnSaveResults();
    void ShowNextResult();
    // Enables the commands from the run state, the current network and the table.
    void updateCommandStates();

    const ResultsTable& results() const { return m_Table; }
    // The network the results were computed on; null without results.
    const CNetwork* resultsNetwork() const { return m_pResultsNetwork.get(); }
    // The results belong to the current network as it is now: no edit since the run changed what
    // a run reads. Results of an earlier state are described, saved with their own network, but
    // never drawn on the edited one.
    bool resultsCurrent() const;
    const arma::mat& rankVector() const { return m_RankVector; }
    int currentIndex() const { return m_Stepper.current(); }
    CResultsList* list() const { return m_pList; }

signals:
    void outputTabRequested();
    void mapBusy(bool busy);
    void mapShowLinks(DrawLinksRequestPtr request, std::optional<linkBounds> bounds);
    // "Show load" for the result on display, and "Battery profile...".
    void showLoadRequested(int row);
    void batteryProfileRequested();
    // The results stopped being those of the current network (or became so again after an undo).
    void resultsCurrentChanged(bool current);

private:
    void showOutput(const COutputEntryList& entries);
    // After a change of the project: the results' state in words, and their drawing withdrawn from
    // the map once they belong to an earlier state.
    void followDocument();
    // The network whose names the pane shows: the current one while the results are its own.
    const CNetwork* namingNetwork() const;

    CVeloraDoc& m_Doc;
    CPreviewPane* m_pOutput = nullptr;
    RunStarter m_StartRun;
    std::shared_ptr<CRunSession> m_pRunSession;
    std::function<QString()> m_ResultsPathProposal;
    ResultsTable m_Table;
    arma::mat m_RankVector;
    CutEdgeList m_MinimalCutEdges;
    std::shared_ptr<const CNetwork> m_pResultsNetwork;
    bool m_bResultsCurrent = true;
    CDocumentFollower* m_pFollower;
    CResultStepper m_Stepper;
    QTimer m_CommandStates;

    QPushButton* m_pStart;
    QPushButton* m_pCancel;
    QPushButton* m_pNext;
    QPushButton* m_pPrevious;
    QPushButton* m_pSave;
    QPushButton* m_pShowLoad;
    QPushButton* m_pProfile;
    QLabel* m_pCaption;
    QLabel* m_pResultsState;
    QLabel* m_pChannelModel;
    CResultsList* m_pList;
    // Set once a run started: the calibration file it used, or an empty text for the nominal model.
    std::optional<QString> m_strChannelModel;
};
