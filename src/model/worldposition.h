#pragma once

// Web-Mercator world coordinates at zoom level 0 (0..256 west to east and north to south), the
// projection the map page uses when it reports a marker. Needed wherever nodes are created
// without the page, so that the simulation measures the same distances.
struct WorldPosition {
    double x = 0.0;
    double y = 0.0;
};

WorldPosition worldPositionOf(double latitude, double longitude);
