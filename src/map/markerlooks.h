#pragma once
#include <QJsonObject>
#include <QString>
#include <vector>

class CNetworkNode;

// What the page shows of one marker: as the host sent it, or as the page changed it itself
// (a drag, a toggle) and told the host.
struct MarkerLook {
    double latitude = 0.0;
    double longitude = 0.0;
    QString title;
    bool draggable = false;
    bool empty = false; // a node slot without a node: kept in the list, not shown
    bool aggregation = false;
    bool hazard = false;

    bool operator==(const MarkerLook& other) const
    {
        return latitude == other.latitude && longitude == other.longitude && title == other.title
               && draggable == other.draggable && empty == other.empty && aggregation == other.aggregation
               && hazard == other.hazard;
    }

    // The node's marker (null: an empty slot).
    static MarkerLook of(const CNetworkNode* node, bool draggable);
    // The page's description of the marker.
    QJsonObject description() const;
};

// How to bring the markers from `shown` to `wanted`: the markers that keep their place and differ
// are updated in place, and one run of markers is removed and inserted where the lists differ in
// length.
struct MarkerChanges {
    std::vector<int> updated; // indices, the same in both lists
    int spliceAt = 0;
    int removed = 0;  // markers of `shown` from spliceAt on
    int inserted = 0; // markers of `wanted` from spliceAt on

    bool none() const { return updated.empty() && removed == 0 && inserted == 0; }
};

MarkerChanges markerChanges(const std::vector<MarkerLook>& shown, const std::vector<MarkerLook>& wanted);
