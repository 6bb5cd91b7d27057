/*
 * Passes the events of a run on to optional callbacks, so that a run can go from start to end with
 * no user interface. Where the run needs a reply, a default stands in for the missing callback.
 */
#include "engine/run/callbacknotifier.h"

#include "engine/robustness.h"
#include "engine/run/runsession.h"

namespace {

template <typename F, typename... Args> void callIfSet(const F& callback, Args&&... args)
{
    if (callback)
        callback(std::forward<Args>(args)...);
}

} // namespace

void CCallbackRunNotifier::runStarted()
{
    callIfSet(onRunStarted);
}
void CCallbackRunNotifier::runEnded()
{
    callIfSet(onRunEnded);
}
void CCallbackRunNotifier::reportProgress(int percent)
{
    callIfSet(onProgress, percent);
}
void CCallbackRunNotifier::robustnessWarning(const RobustnessWarning& warning)
{
    callIfSet(onRobustnessWarning, warning);
    // The callback has to answer before it returns. If the session is still waiting then, the run
    // is told to go on, as CheckRobustness would otherwise block on this same thread.
    if (m_Session.awaitsWarningAnswer())
        m_Session.answerWarning(true);
}
void CCallbackRunNotifier::warningAnswered(bool goOn)
{
    callIfSet(onWarningAnswered, goOn);
}
void CCallbackRunNotifier::backToPlanning()
{
    callIfSet(onBackToPlanning);
}
void CCallbackRunNotifier::runFailed(const std::string& text)
{
    callIfSet(onRunFailed, text);
}

AggNodeChoice CCallbackRunNotifier::askForAggregationNode()
{
    return onAskForAggregationNode ? onAskForAggregationNode() : AggNodeChoice::None;
}

void CCallbackRunNotifier::deliverResults(const ResultsTable& table, const arma::mat& rankVector,
                                          const CutEdgeList& minimalCutEdges)
{
    callIfSet(onDeliverResults, table, rankVector, minimalCutEdges);
}

void CCallbackRunNotifier::yield()
{
    // Unlike the other operations, an unset callback here falls back to the base class.
    if (onYield)
        onYield();
    else
        CRunNotifier::yield();
}
