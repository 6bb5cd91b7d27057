#pragma once

class CNetwork;

// What the network analysis pane needs of the map views beyond the posted link updates: whether
// a page is loaded, and the analysis map that shows a loaded results file's network.
class CAnalysisMap {
public:
    virtual ~CAnalysisMap() = default;
    // The analysis map's page when that view exists, otherwise the planning map's.
    virtual bool isPageLoaded() const = 0;
    virtual bool hasAnalysisView() const = 0;
    // The network the analysis map shows, or null.
    virtual CNetwork* attachedNetwork() const = 0;
    // Creates the analysis map on first use, attaches the network (the project keeps owning it),
    // brings its tab to the front and places its markers. Once they are placed (now, or when the
    // page reports itself loaded) the view lets the pane fill its list and show the first row.
    virtual void showOnAnalysisMap(CNetwork& network) = 0;
};
