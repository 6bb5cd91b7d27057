/*
 * Owns the worker thread and the state around it. start() refuses while m_bBusy is set, makes a
 * new session and runs the body, which clears the flag and then emits runFinished. The thread is
 * joined by joinFinished(), by the next start() or by the destructor, whichever comes first.
 * startSimulation() wraps a simulation and the drawing of its result into one such body, working
 * on a copy of the network.
 */
#include "ui/simulation/runcontroller.h"

#include <chrono>

#include <QCoreApplication>
#include <QWidget>

#include "display/drawlinksthread.h"
#include "engine/fast/fastengine.h"
#include "engine/parallel.h"
#include "engine/run/runbody.h"
#include "engine/run/runsession.h"
#include "model/network.h"
#include "model/networkcopy.h"
#include "strings/localizedstring.h"
#include "ui/app/commandstates.h"
#include "ui/simulation/qtrunnotifier.h"
#include "ui/simulation/runwindow.h"

CRunController::CRunController(CRunWindow& window, CPlanningMapRequests& map, CCommandStates& commands)
    : QObject(&window.runWindow()), m_Commands(commands),
      m_pNotifier(std::make_unique<CQtRunNotifier>(window, map, *this))
{
    // The signal is emitted on the worker, and a thread cannot join itself, so the join is queued
    // to this object's thread.
    connect(this, &CRunController::runFinished, this, &CRunController::joinFinished, Qt::QueuedConnection);
}

CRunController::~CRunController()
{
    if (m_Worker.joinable()) {
        cancel();
        // A run waiting at the warning needs an answer before it can end; 0 sends it back to
        // planning.
        warningAnswer(0);
        // The run may be waiting for the window (a question or a message box): keep serving it.
        while (m_bBusy.load()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        m_Worker.join();
    }
}

CRunNotifier& CRunController::notifier()
{
    return *m_pNotifier;
}

bool CRunController::start(std::function<void(CRunNotifier&, CRunSession&)> body)
{
    if (m_bBusy.load())
        return false;
    // The last run may have ended while its queued joinFinished() is still to come. Assigning to a
    // std::thread that is still joinable would terminate the program.
    if (m_Worker.joinable())
        m_Worker.join();
    // Set before the thread exists, so a start() called from a sessionStarted handler is refused.
    m_bBusy.store(true);
    m_pSession = std::make_shared<CRunSession>();
    emit sessionStarted(m_pSession);
    // The closure holds its own reference to the session, which keeps it alive for the whole body.
    m_Worker = std::thread([this, session = m_pSession, body = std::move(body)] {
        body(*m_pNotifier, *session);
        // Cleared before the signal, because joinFinished() joins only when the flag is down.
        m_bBusy.store(false);
        emit runFinished();
    });
    m_Commands.refreshCommandStates();
    return true;
}

namespace {
// The finished run as the drawing step reads it.
class CFinishedRun : public CDrawLinksSource {
public:
    // Keeps a reference to the run, which must outlive this object; in startSimulation() both are
    // locals of the same body, with the run declared first.
    CFinishedRun(const CSimulationRun& run, const CNetwork* network) : m_Run(run), m_pNetwork(network) {}
    bool isRunActive() const override { return false; }
    bool wasCancelled() const override { return m_Run.cancelled(); }
    ResultsTable results() const override { return m_Run.results(); }
    const CNetwork* network() const override { return m_pNetwork; }
    std::size_t minimalCutSize() const override { return m_Run.outcome().minimalCut.size(); }

private:
    const CSimulationRun& m_Run;
    const CNetwork* m_pNetwork;
};
} // namespace

bool CRunController::startSimulation(CNetwork* network, const std::optional<ChannelParameters>& channel)
{
    // Checked before the network members are replaced, since the notifier of a run still going
    // reads them.
    if (m_bBusy.load())
        return false;
    m_pSourceNetwork = network;
    m_pRunNetwork = network ? std::shared_ptr<CNetwork>(copyNetwork(*network)) : nullptr;
    return start([this, runNetwork = m_pRunNetwork, channel](CRunNotifier& notifier, CRunSession& session) {
        const CFastEngine engine(defaultEngineThreads());
        CSimulationRun run(runNetwork.get(), notifier, engine, session);
        if (channel)
            run.setChannel(*channel);
        run.Run();
        // The drawing step follows on the same thread, so its posts come after the run's.
        const CFinishedRun finished(run, runNetwork.get());
        CDrawLinksThread drawing(finished, *m_pNotifier, localizedText);
        drawing.run();
    });
}

bool CRunController::simulationRunning() const
{
    return m_pSession && m_pSession->simulationRunning();
}

void CRunController::cancel()
{
    if (m_pSession)
        m_pSession->requestCancelSimulation();
}

void CRunController::warningAnswer(int answer)
{
    // Any value other than 1 counts as "Back to planning".
    if (m_pSession)
        m_pSession->answerWarning(answer == 1);
}

void CRunController::joinFinished()
{
    // A new run may have started before this queued call arrives. The flag is then up, and joining
    // would block the window until that run ends.
    if (!m_bBusy.load() && m_Worker.joinable())
        m_Worker.join();
    m_Commands.refreshCommandStates();
}
