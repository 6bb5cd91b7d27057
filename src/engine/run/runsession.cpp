/*
 * Passes the warning's answer between threads and brackets a run with its flag and the shared
 * lock.
 */
#include "engine/run/runsession.h"

namespace {

std::mutex& runLock()
{
    // Function-local, so the one mutex exists before the first turn locks it.
    static std::mutex csSimulation;
    return csSimulation;
}

} // namespace

void CRunSession::expectWarningAnswer()
{
    m_WarningAnswered.Reset();
}

void CRunSession::answerWarning(bool goOn)
{
    // Stored before the event is set, or the woken run could read an older answer.
    m_bGoOn.store(goOn);
    m_WarningAnswered.Set();
}

bool CRunSession::waitForWarningAnswer()
{
    m_WarningAnswered.Wait();
    return m_bGoOn.load();
}

CRunFlagScope::CRunFlagScope(CRunSession& session) : m_Session(session)
{
    m_Session.m_bSimulationRunning = true;
}

CRunFlagScope::~CRunFlagScope()
{
    // Cleared while the run still counts as going, so a request made after the running flag drops
    // is not wiped.
    m_Session.m_bCancelSimulation = false;
    m_Session.m_bSimulationRunning = false;
}

CRunTurn::CRunTurn() : m_Lock(runLock()) {}
