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

void CCallbackRunNotifier::setBusy()
{
    callIfSet(onSetBusy);
}
void CCallbackRunNotifier::clearBusy()
{
    callIfSet(onClearBusy);
}
void CCallbackRunNotifier::clearLinks()
{
    callIfSet(onClearLinks);
}
void CCallbackRunNotifier::reportProgress(int percent)
{
    callIfSet(onProgress, percent);
}
void CCallbackRunNotifier::showRobustnessWarning(const RobustnessVerdict& verdict)
{
    callIfSet(onShowRobustnessWarning, verdict);
    if (m_Session.awaitsWarningAnswer())
        m_Session.answerWarning(true);
}
void CCallbackRunNotifier::warningAnswered()
{
    callIfSet(onWarningAnswered);
}
void CCallbackRunNotifier::backToPlanning()
{
    callIfSet(onBackToPlanning);
}
void CCallbackRunNotifier::showRobustnessOutput(const RobustnessVerdict& verdict)
{
    callIfSet(onShowRobustnessOutput, verdict);
}
void CCallbackRunNotifier::showError(const std::string& text)
{
    callIfSet(onShowError, text);
}

void CCallbackRunNotifier::showLinks(DrawLinksRequestPtr request, std::optional<linkBounds> bounds)
{
    callIfSet(onShowLinks, std::move(request), bounds);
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
    if (onYield)
        onYield();
    else
        CRunNotifier::yield();
}
