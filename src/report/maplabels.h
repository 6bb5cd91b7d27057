#pragma once
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <vector>

// A name to set beside a marker of the report's map.
struct MapLabel {
    QPointF anchor; // the marker's centre
    double radius = 0.0;
    QSizeF size; // of the name's box
};

struct PlacedLabel {
    QRectF box;          // where the name goes; empty when it is left out
    bool leader = false; // set off from its marker, which a line then joins to it
    bool placed() const { return !box.isEmpty(); }
};

// Places the names in the order given, each beside its marker where it overlaps no name placed
// before it, no marker and no edge of the picture; farther off with a leader line where the
// near places are taken; left out where no place is free. The work grows with the number of
// names, not with its square.
std::vector<PlacedLabel> placeMapLabels(const std::vector<MapLabel>& labels, QSizeF picture);
