#pragma once
#include <string>
#include <vector>

class CNetworkNode;

// What the configuration pane asks of the planning map page. Node calls use the node's index
// in the current network; the map host drops them while its page is not loaded.
class CMapMarkerCalls {
public:
    virtual ~CMapMarkerCalls() = default;
    virtual bool isPageLoaded() const = 0;
    virtual void setRFNodeTitle(int index, const std::string& name) = 0;
    virtual void setAggregationStatus(int index, bool flag) = 0;
    virtual void animateMarker(int index) = 0;
    virtual void removeMarker(int index) = 0;
    virtual void deleteAllMarkers() = 0;
    virtual bool ShowNodes(const std::vector<const CNetworkNode*>& nodes, bool draggable) = 0;
    virtual void setCenter(double latitude, double longitude) = 0;
};
