#pragma once
#include <memory>

#include "common/drawlinks.h"
#include "common/resultstable.h"
#include "display/outputentry.h"

class CEditHistory;
class CNetwork;
class CPreviewPane;
class CVeloraDoc;
class QWidget;

// What a run needs of the main window besides the planning map: the window its questions belong
// to (whose thread shows what the run reports), the output pane, the warning pane and the way back
// to planning, the simulation pane's results, and the project with its edit history for the
// aggregation node the planner picks.
class CRunWindow {
public:
    virtual ~CRunWindow() = default;
    virtual QWidget& runWindow() = 0;
    virtual CPreviewPane& runOutput() = 0;
    // Callable from any thread; carried out in order on the window's.
    virtual void postRobustnessWarning(COutputEntryList explanation) = 0;
    virtual void postWarningAnswered() = 0;
    virtual void postBackToPlanning(int category) = 0;
    // The run's ranked results with the network they were computed on.
    virtual void showRunResults(const ResultsTable& table, const arma::mat& rankVector,
                                const CutEdgeList& minimalCutEdges,
                                std::shared_ptr<const CNetwork> network) = 0;
    virtual CVeloraDoc& document() const = 0;
    virtual CEditHistory& editHistory() const = 0;
};
