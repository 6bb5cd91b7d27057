#pragma once
#include "display/drawlinksthread.h"
#include "engine/run/runnotifier.h"

class CPlanningMapRequests;
class CRunController;
class CRunWindow;
class QWidget;

// The run notification interface of the window: it maps what the run tells to the panes and the
// planning map. Every notification is queued to the main window's thread, so they arrive in the
// order the run made them and never block it. The aggregation-node question and error messages wait
// on the run's thread while the window shows them. The drawing step after the run posts the same way.
class CQtRunNotifier : public CRunNotifier, public CDrawLinksTarget {
public:
    CQtRunNotifier(CRunWindow& window, CPlanningMapRequests& map, CRunController& runs);

    // The planning map is busy while the run works.
    void runStarted() override;
    void runEnded() override;
    void reportProgress(int percent) override;
    // The warning pane and the output pane explain the verdict; the map shows the good links.
    void robustnessWarning(const RobustnessWarning& warning) override;
    // The warning pane goes; a run that goes on takes the good links off the busy map.
    void warningAnswered(bool goOn) override;
    void backToPlanning() override;
    AggNodeChoice askForAggregationNode() override;
    // A message box with the text.
    void runFailed(const std::string& text) override;
    // The simulation pane takes the results.
    void deliverResults(const ResultsTable& table, const arma::mat& rankVector,
                        const CutEdgeList& minimalCutEdges) override;

    bool hasMapView() const override;
    bool hasOutputPane() const override { return true; }
    void postSetBusy() override { postMapBusy(true); }
    void postShowLinks(DrawLinksRequestPtr request, std::optional<linkBounds> bounds) override;
    void postOutputClear() override;
    void postOutputEntries(COutputEntryList entries) override;
    void postOutputRender() override;

private:
    template <typename F> void post(F&& call);
    template <typename F> void wait(F&& call);
    void postMapBusy(bool busy);

    CRunWindow& m_Window;
    CPlanningMapRequests& m_Map;
    QWidget& m_Context; // the window, whose thread the notifications are queued to
    CRunController& m_Runs;
};
