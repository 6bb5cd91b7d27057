#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include <QObject>

#include "engine/channelparameters.h"

class CMainFrame;
class CNetwork;
class CQtRunNotifier;
class CRunNotifier;

// Runs one simulation at a time on a worker thread of its own, with the window's notifier, and
// hands the planner's warning answer to it.
class CRunController : public QObject {
    Q_OBJECT
public:
    explicit CRunController(CMainFrame& frame);
    // Ends a run that is still going (cancel, or "Back to planning" for a waiting warning) and
    // waits for its thread.
    ~CRunController() override;

    CRunNotifier& notifier();
    // Starts `body` (the run and the drawing of its best result) on the worker thread. False,
    // and nothing started, while the previous run's thread is still busy.
    bool start(std::function<void(CRunNotifier&)> body);
    // A simulation of `network` and, once it has ended, the drawing of its best result on the
    // planning map and in the output pane. The run reads a copy taken here, which its results keep;
    // the project's network is changed only on this thread (the first node taken as aggregation
    // node). The run uses `channel` when given, else the nominal channel model.
    bool startSimulation(CNetwork* network, const std::optional<ChannelParameters>& channel = std::nullopt);
    // The project's network the last run was started for, and the copy that run reads.
    CNetwork* sourceNetwork() const { return m_pSourceNetwork; }
    std::shared_ptr<const CNetwork> runNetwork() const { return m_pRunNetwork; }
    bool isBusy() const { return m_bBusy.load(); }
    void cancel();

    // 1 after "Perform nevertheless", 0 after "Back to planning".
    int continueAnswer() const { return m_nContinue.load(); }
    // Rows of the results last delivered to the simulation pane; 0 after a reset.
    int resultRows() const { return m_nResultRows; }
    void setResultRows(int rows) { m_nResultRows = rows; }

public slots:
    // The warning pane's answer: stored first, then the waiting run is woken.
    void warningAnswer(int continueAnswer);

signals:
    // The worker thread has ended (queued to the window's thread).
    void runFinished();

private:
    void joinFinished();

    CMainFrame& m_Frame;
    std::unique_ptr<CQtRunNotifier> m_pNotifier;
    std::thread m_Worker;
    std::atomic<bool> m_bBusy{false};
    std::atomic<int> m_nContinue{0};
    int m_nResultRows = 0;
    CNetwork* m_pSourceNetwork = nullptr;
    std::shared_ptr<CNetwork> m_pRunNetwork;
};
