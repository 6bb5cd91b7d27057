#pragma once
#include "display/drawlinksthread.h"
#include "engine/run/runnotifier.h"

class CMainFrame;
class CRunController;

// The run notification interface of the window: every notification is queued to the main window's
// thread, so they arrive in the order the run made them and never block it. The aggregation-node
// question and error messages wait on the run's thread while the window shows them. The drawing
// step after the run posts the same way.
class CQtRunNotifier : public CRunNotifier, public CDrawLinksTarget {
public:
    CQtRunNotifier(CMainFrame& frame, CRunController& runs);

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

    bool hasMapView() const override;
    bool hasOutputPane() const override { return true; }
    void postSetBusy() override { setBusy(); }
    void postShowLinks(DrawLinksRequestPtr request, std::optional<linkBounds> bounds) override
    {
        showLinks(std::move(request), bounds);
    }
    void postOutputClear() override;
    void postOutputEntries(COutputEntryList entries) override;
    void postOutputRender() override;

private:
    template <typename F> void post(F&& call);
    template <typename F> void wait(F&& call);

    CMainFrame& m_Frame;
    CRunController& m_Runs;
};
