#include "model/worldposition.h"

#include <algorithm>
#include <cmath>
#include <numbers>

WorldPosition worldPositionOf(double latitude, double longitude)
{
    // The sine is kept off +-1 so that the poles stay finite.
    const double s = std::clamp(std::sin(latitude * std::numbers::pi / 180.0), -0.9999, 0.9999);
    WorldPosition p;
    p.x = 128.0 + longitude * 256.0 / 360.0;
    p.y = 128.0 - 0.5 * std::log((1.0 + s) / (1.0 - s)) * 256.0 / (2.0 * std::numbers::pi);
    return p;
}

GeoPosition geoPositionOf(const WorldPosition& world)
{
    GeoPosition g;
    g.longitude = (world.x - 128.0) * 360.0 / 256.0;
    const double mercator = (128.0 - world.y) * 2.0 * std::numbers::pi / 256.0;
    g.latitude = std::atan(std::sinh(mercator)) * 180.0 / std::numbers::pi;
    return g;
}
