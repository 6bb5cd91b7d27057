#pragma once

// Web-Mercator world coordinates at zoom level 0 (0..256 west to east and north to south), the
// projection the map page uses when it reports a marker. Needed wherever nodes are created
// without the page, so that the simulation measures the same distances.
struct WorldPosition {
    double x = 0.0;
    double y = 0.0;
};

WorldPosition worldPositionOf(double latitude, double longitude);

// Latitude and longitude in degrees.
struct GeoPosition {
    double latitude = 0.0;
    double longitude = 0.0;
};

// The inverse of worldPositionOf, for nodes placed by their metric position.
GeoPosition geoPositionOf(const WorldPosition& world);
