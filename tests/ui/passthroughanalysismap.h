#pragma once
#include "ui/analysis/analysismap.h"
#include "ui/analysis/resultsbar.h"

// The analysis map as the pane sees it: its page loaded, and the markers placed at once, after
// which the view lets the pane list the results.
class PassThroughAnalysisMap : public CAnalysisMap {
public:
    CResultsBar* bar = nullptr;
    CNetwork* attached = nullptr;
    bool isPageLoaded() const override { return true; }
    bool hasAnalysisView() const override { return true; }
    CNetwork* attachedNetwork() const override { return attached; }
    void showOnAnalysisMap(CNetwork& network) override
    {
        attached = &network;
        bar->RefreshFromMap();
    }
};
