#pragma once
#include <optional>
#include <string>

#include "common/drawlinks.h"
#include "common/resultstable.h"

struct RobustnessVerdict;

// The planner's answer to the question whether node 0 should become the aggregation node.
enum class AggNodeChoice {
    Ok,     // take the first node
    Cancel, // back to planning
    None,   // closed without an answer: go on without an aggregation node
};

// Everything a simulation run needs of the user interface. The engine calls these on its own
// thread; the windowed application posts them to its windows, the command-line tool and the tests
// answer them with callbacks. Posted notifications must not block the run and must keep their order;
// only askForAggregationNode and showError may wait for the planner.
class CRunNotifier {
public:
    virtual ~CRunNotifier() = default;

    // Busy state of the planning map.
    virtual void setBusy() = 0;
    virtual void clearBusy() = 0;
    // Hands a link display update to the planning map; `bounds` is the view's to keep.
    virtual void showLinks(DrawLinksRequestPtr request, std::optional<linkBounds> bounds) = 0;
    virtual void clearLinks() = 0;
    // Progress of the run in percent (0 to 100). The run state has stored the value already.
    virtual void reportProgress(int percent) = 0;
    // The robustness warning pane, which explains the verdict; the planner answers it through the
    // run's session, which expects the answer before this call.
    virtual void showRobustnessWarning(const RobustnessVerdict& verdict) = 0;
    virtual void warningAnswered() = 0;
    // The run ended because the planner chose "Back to planning" at the aggregation-node question.
    virtual void backToPlanning() = 0;
    // The output pane's text becomes the explanation of the verdict.
    virtual void showRobustnessOutput(const RobustnessVerdict& verdict) = 0;
    virtual AggNodeChoice askForAggregationNode() = 0;
    virtual void showError(const std::string& text) = 0;
    // The ranked results of a finished run (also when the table is empty).
    virtual void deliverResults(const ResultsTable& table, const arma::mat& rankVector,
                                const CutEdgeList& minimalCutEdges) = 0;
    // Gives up the rest of the thread's time slice so the interface stays responsive.
    virtual void yield();
};
