#pragma once
#include <string>

#include "common/resultstable.h"

struct RobustnessWarning;

// The planner's answer to the question whether node 0 should become the aggregation node.
enum class AggNodeChoice {
    Ok,     // take the first node
    Cancel, // back to planning
    None,   // closed without an answer: go on without an aggregation node
};

// Everything a simulation run tells the planner or asks of them, in the run's own terms; how it is
// shown is the business of the implementation. The engine calls these on its own thread; the
// windowed application maps them to its panes and maps, the command-line tool and the tests answer
// them with callbacks. Notifications must not block the run and must keep their order; only
// askForAggregationNode and runFailed may wait for the planner.
class CRunNotifier {
public:
    virtual ~CRunNotifier() = default;

    // The run has its turn and starts working; it has ended (also after an error or a cancel).
    virtual void runStarted() = 0;
    virtual void runEnded() = 0;
    // Progress of the run in percent (0 to 100). The run context has stored the value already.
    virtual void reportProgress(int percent) = 0;
    // The layout is not robust: the run waits for the planner's answer in its session, which expects
    // the answer before this call.
    virtual void robustnessWarning(const RobustnessWarning& warning) = 0;
    // The planner answered the warning; true = "Perform nevertheless", the run goes on.
    virtual void warningAnswered(bool goOn) = 0;
    virtual AggNodeChoice askForAggregationNode() = 0;
    // The run ended because the planner chose "Back to planning" at the aggregation-node question.
    virtual void backToPlanning() = 0;
    // The run failed with this message; nothing is delivered.
    virtual void runFailed(const std::string& text) = 0;
    // The ranked results of a finished run (also when the table is empty).
    virtual void deliverResults(const ResultsTable& table, const arma::mat& rankVector,
                                const CutEdgeList& minimalCutEdges) = 0;
    // Gives up the rest of the thread's time slice so the interface stays responsive.
    virtual void yield();
};
