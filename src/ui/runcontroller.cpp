/*
 * Runs one job at a time on a worker thread while the window stays usable. The worker clears
 * m_bBusy and then emits runFinished, whose queued delivery makes joinFinished join the thread
 * from the controller's own thread.
 */
#include "ui/runcontroller.h"

#include <chrono>

#include <QCoreApplication>

#include "engine/runstate.h"
#include "ui/mainframe.h"
#include "ui/qtrunnotifier.h"

CRunController::CRunController(CMainFrame& frame)
    : QObject(&frame), m_Frame(frame), m_pNotifier(std::make_unique<CQtRunNotifier>(frame, *this))
{
    connect(this, &CRunController::runFinished, this, &CRunController::joinFinished,
            Qt::QueuedConnection);
}

CRunController::~CRunController()
{
    if (m_Worker.joinable()) {
        g_bCancelSimulation.store(true);
        // Wakes a run waiting for a warning answer, which could not notice the cancel flag while
        // it sleeps.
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

bool CRunController::start(std::function<void(CRunNotifier&)> body)
{
    if (m_bBusy.load())
        return false;
    if (m_Worker.joinable())
        m_Worker.join();
    // Set before the thread exists, so a quick worker's false cannot be overwritten.
    m_bBusy.store(true);
    m_Worker = std::thread([this, body = std::move(body)] {
        body(*m_pNotifier);
        m_bBusy.store(false);
        emit runFinished();
    });
    m_Frame.refreshCommandStates();
    return true;
}

void CRunController::cancel()
{
    g_bCancelSimulation.store(true);
}

void CRunController::warningAnswer(int answer)
{
    // The answer is stored before the event is set, so the woken run reads the new one.
    m_nContinue.store(answer);
    g_warningAnswerEvent.Set();
}

void CRunController::joinFinished()
{
    // Another run may have started before this queued call arrives; joining it would block the
    // window until it ended.
    if (!m_bBusy.load() && m_Worker.joinable())
        m_Worker.join();
    m_Frame.refreshCommandStates();
}
