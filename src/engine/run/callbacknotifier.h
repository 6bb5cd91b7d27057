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

    std::function<void()> onRunStarted;
    std::function<void()> onRunEnded;
    std::function<void(int)> onProgress;
    std::function<void(const RobustnessWarning&)> onRobustnessWarning;
    std::function<void(bool)> onWarningAnswered;
    std::function<AggNodeChoice()> onAskForAggregationNode;
    std::function<void()> onBackToPlanning;
    std::function<void(const std::string&)> onRunFailed;
    std::function<void(const ResultsTable&, const arma::mat&, const CutEdgeList&)> onDeliverResults;
    std::function<void()> onYield;

    void runStarted() override;
    void runEnded() override;
    void reportProgress(int percent) override;
    void robustnessWarning(const RobustnessWarning& warning) override;
    void warningAnswered(bool goOn) override;
    AggNodeChoice askForAggregationNode() override;
    void backToPlanning() override;
    void runFailed(const std::string& text) override;
    void deliverResults(const ResultsTable& table, const arma::mat& rankVector,
                        const CutEdgeList& minimalCutEdges) override;
    void yield() override;

private:
    CRunSession& m_Session;
};
