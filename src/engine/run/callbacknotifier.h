#pragma once
#include <functional>

#include "engine/run/runnotifier.h"

class CRunSession;

// A run notifier for builds without windows: every operation calls the matching callback when one is
// set. Unset callbacks do nothing; a robustness warning that the callback leaves unanswered in the
// session goes on with the run, and an unanswered aggregation-node question counts as closed without
// an answer.
class CCallbackRunNotifier : public CRunNotifier {
public:
    // The session whose warnings this notifier tells.
    explicit CCallbackRunNotifier(CRunSession& session) : m_Session(session) {}

    std::function<void()> onSetBusy;
    std::function<void()> onClearBusy;
    std::function<void(DrawLinksRequestPtr, std::optional<linkBounds>)> onShowLinks;
    std::function<void()> onClearLinks;
    std::function<void(int)> onProgress;
    std::function<void(const RobustnessVerdict&)> onShowRobustnessWarning;
    std::function<void()> onWarningAnswered;
    std::function<void()> onBackToPlanning;
    std::function<void(const RobustnessVerdict&)> onShowRobustnessOutput;
    std::function<AggNodeChoice()> onAskForAggregationNode;
    std::function<void(const std::string&)> onShowError;
    std::function<void(const ResultsTable&, const arma::mat&, const CutEdgeList&)> onDeliverResults;
    std::function<void()> onYield;

    void setBusy() override;
    void clearBusy() override;
    void showLinks(DrawLinksRequestPtr request, std::optional<linkBounds> bounds) override;
    void clearLinks() override;
    void reportProgress(int percent) override;
    void showRobustnessWarning(const RobustnessVerdict& verdict) override;
    void warningAnswered() override;
    void backToPlanning() override;
    void showRobustnessOutput(const RobustnessVerdict& verdict) override;
    AggNodeChoice askForAggregationNode() override;
    void showError(const std::string& text) override;
    void deliverResults(const ResultsTable& table, const arma::mat& rankVector,
                        const CutEdgeList& minimalCutEdges) override;
    void yield() override;

private:
    CRunSession& m_Session;
};
