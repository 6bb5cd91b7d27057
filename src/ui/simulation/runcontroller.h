#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include <QObject>

#include "engine/channelparameters.h"

class CCommandStates;
class CNetwork;
class CPlanningMapRequests;
class CQtRunNotifier;
class CRunNotifier;
class CRunSession;
class CRunWindow;

// Runs one simulation at a time on a worker thread of its own, with the window's notifier and a
// session made for the run, and hands the planner's cancel request and warning answer to it.
class CRunController : public QObject {
    Q_OBJECT
public:
    // The run reports to `window` and `map`; its start and end change what `commands` allow.
    CRunController(CRunWindow& window, CPlanningMapRequests& map, CCommandStates& commands);
    // Ends a run that is still going (cancel, or "Back to planning" for a waiting warning) and
    // waits for its thread.
    ~CRunController() override;

    CRunNotifier& notifier();
    // Starts `body` (the run and the drawing of its best result) on the worker thread with a new
    // session, which sessionStarted hands to the window first. False, and nothing started, while
    // the previous run's thread is still busy.
    bool start(std::function<void(CRunNotifier&, CRunSession&)> body);
    // A simulation of `network` and, once it has ended, the drawing of its best result on the
    // planning map and in the output pane. The run reads a copy taken here, which its results keep;
    // the project's network is changed only on this thread (the first node taken as aggregation
    // node). The run uses `channel` when given, else the nominal channel model.
    bool startSimulation(CNetwork* network, const std::optional<ChannelParameters>& channel = std::nullopt);
    // The project's network the last run was started for, and the copy that run reads.
    CNetwork* sourceNetwork() const { return m_pSourceNetwork; }
    std::shared_ptr<const CNetwork> runNetwork() const { return m_pRunNetwork; }
    bool isBusy() const { return m_bBusy.load(); }
    // The session of the run started last; none before the first.
    const std::shared_ptr<CRunSession>& session() const { return m_pSession; }
    // Whether that run is going (g_bSimulationRunning).
    bool simulationRunning() const;
    // Asks that run to cancel (g_bCancelSimulation).
    void cancel();
    // Rows of the results last delivered to the simulation pane; 0 after a reset.
    int resultRows() const { return m_nResultRows; }
    void setResultRows(int rows) { m_nResultRows = rows; }

public slots:
    // The warning pane's answer (1 "Perform nevertheless", 0 "Back to planning") for the waiting run.
    void warningAnswer(int continueAnswer);

signals:
    // A run is about to start in `session`; the panes and maps that refuse actions during a run
    // watch it.
    void sessionStarted(std::shared_ptr<CRunSession> session);
    // The worker thread has ended (queued to the window's thread).
    void runFinished();

private:
    void joinFinished();

    CCommandStates& m_Commands;
    std::unique_ptr<CQtRunNotifier> m_pNotifier;
    std::thread m_Worker;
    std::atomic<bool> m_bBusy{false};
    std::shared_ptr<CRunSession> m_pSession;
    int m_nResultRows = 0;
    CNetwork* m_pSourceNetwork = nullptr;
    std::shared_ptr<CNetwork> m_pRunNetwork;
};
