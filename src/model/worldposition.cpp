/*
 * Converts between degrees, Mercator world units and metres on the ground. worldMetresOf picks the
 * origin and mean latitude of a network, and the resulting CWorldMetres uses one scale in both
 * directions, so worldAt undoes offsetOf apart from whole turns in x.
 */
#include "model/worldposition.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/network.h"

namespace {

constexpr double kEarthRadius = 6378137.0; // equatorial, metres
constexpr double kWorldWidth = 256.0;

// A difference of world x the shorter way round: the world is 256 units wide.
double eastWest(double dx)
{
    // From x = 250 to x = 10 the difference is -240, which becomes 16. One correction is enough
    // for positions within 0..256.
    if (dx > kWorldWidth / 2)
        return dx - kWorldWidth;
    if (dx < -kWorldWidth / 2)
        return dx + kWorldWidth;
    return dx;
}

} // namespace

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
    // Undoes the logarithm above. Latitudes beyond about 89.2 degrees were clamped there and come
    // back as that limit.
    g.latitude = std::atan(std::sinh(mercator)) * 180.0 / std::numbers::pi;
    return g;
}

CWorldMetres::CWorldMetres(const WorldPosition& origin, double meanLatitude)
    : m_Origin(origin), m_dCos(std::cos(meanLatitude * std::numbers::pi / 180.0))
{
}

GroundOffset CWorldMetres::offsetOf(const WorldPosition& world) const
{
    const double east = eastWest(world.x - m_Origin.x);
    // Mercator stretches lengths by 1 / cos(latitude), which the cosine takes back: a unit is
    // about 156543 m at the equator and half that at 60 degrees.
    return {east * 2 * std::numbers::pi * kEarthRadius * m_dCos / kWorldWidth,
            (world.y - m_Origin.y) * 2 * std::numbers::pi * kEarthRadius * m_dCos / kWorldWidth};
}

WorldPosition CWorldMetres::worldAt(const GroundOffset& offset) const
{
    const double metresPerUnit = 2 * std::numbers::pi * kEarthRadius * m_dCos / kWorldWidth;
    WorldPosition world{m_Origin.x + offset.east / metresPerUnit, m_Origin.y + offset.south / metresPerUnit};
    if (world.x < 0)
        world.x += kWorldWidth;
    else if (world.x >= kWorldWidth)
        world.x -= kWorldWidth;
    return world;
}

CWorldMetres worldMetresOf(const CNetwork& network)
{
    const CNetworkNode* origin = nullptr;
    double latitudeSum = 0.0;
    int count = 0;
    for (const auto& node : network.nodes()) {
        // Empty entries count neither for the origin nor for the mean.
        if (!node)
            continue;
        if (!origin)
            origin = node.get();
        latitudeSum += node->latitude();
        ++count;
    }
    return {{origin->worldX(), origin->worldY()}, latitudeSum / count};
}
