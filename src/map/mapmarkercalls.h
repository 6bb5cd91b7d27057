#pragma once
#include <vector>

class CNetworkNode;

// What a map page is asked to show of the network on display. Marker k is node k.
class CMapMarkerCalls {
public:
    virtual ~CMapMarkerCalls() = default;
    // Brings the page to one marker per entry, in order; an empty entry takes its place too, so
    // that marker k stays node k. With `fit` (another network or project shown) the entries
    // replace every marker and the map moves to show them all; otherwise the page is sent only
    // the markers that differ from what it shows.
    virtual void showMarkers(const std::vector<const CNetworkNode*>& nodes, bool fit) = 0;
    // Lets marker `index` bounce for a moment (the planner selected its node).
    virtual void animateMarker(int index) = 0;
    virtual void setCenter(double latitude, double longitude) = 0;
};
