#pragma once

class CNetwork;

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

// Metres on the ground, east and south of an origin.
struct GroundOffset {
    double east = 0.0;
    double south = 0.0;
};

// Turns world positions into metres with one scale for a whole network, taken at the mean latitude
// of its nodes. East-west distances go the shorter way round the world, so nodes on both sides of
// the antimeridian lie as close as they are.
class CWorldMetres {
public:
    CWorldMetres(const WorldPosition& origin, double meanLatitude);
    GroundOffset offsetOf(const WorldPosition& world) const;
    // The world position `offset` away from the origin (x within 0..256).
    WorldPosition worldAt(const GroundOffset& offset) const;

private:
    WorldPosition m_Origin;
    double m_dCos;
};

// The scale of a network's nodes, with its first node (the first one present) as the origin; the
// network has at least one node.
CWorldMetres worldMetresOf(const CNetwork& network);
