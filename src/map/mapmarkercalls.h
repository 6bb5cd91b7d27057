#pragma once
#include <vector>

class CNetworkNode;

// What a map page is asked to show of the network on display. Marker k is node k.
class CMapMarkerCalls {
public:
    virtual ~CMapMarkerCalls() = default;
    // Replaces every marker of the page by one per entry, in order; an empty entry takes its
    // place too, so that marker k stays node k. `fit` moves the map to show them all.
    virtual void showMarkers(const std::vector<const CNetworkNode*>& nodes, bool fit) = 0;
    // Lets marker `index` bounce for a moment (the planner selected its node).
    virtual void animateMarker(int index) = 0;
    virtual void setCenter(double latitude, double longitude) = 0;
};
