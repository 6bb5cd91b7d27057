/*
 * Projects places to world pixels and paints the stored links into single map tiles. StoreLinks
 * takes the links together with their bounds, because RenderTile first uses the bounds to turn
 * away tiles that no link can reach. For a tile that passes, it draws every link shifted by the
 * tile's corner and leaves the clipping to the painter.
 */
#include "map/tilerenderer.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr int kTileSize = 256;

struct StrokeColour {
    int red = 0;
    int green = 0;
    int blue = 0;
};

// Missing or unreadable digits count as 0 instead of failing: "#FF80" gives red 255, green 128 and
// blue 0.
int hexPair(const std::string& text, size_t at)
{
    if (text.size() < at + 2)
        return 0;
    bool ok = false;
    const int value = QString::fromLatin1(text.substr(at, 2).c_str()).toInt(&ok, 16);
    return ok ? value : 0;
}

// "#RRGGBB": one leading character, then three two-digit hexadecimal numbers.
StrokeColour parseStrokeColour(const std::string& text)
{
    return {hexPair(text, 1), hexPair(text, 3), hexPair(text, 5)};
}

} // namespace

CTileRenderer::PointF CTileRenderer::ProjectToPixels(double latitude, double longitude, int zoom)
{
    const double x = pixelOrigin_ + longitude * pixelsPerLonDegree_;
    // The clamp keeps the logarithm finite at the poles: latitude 90 gives a y of about -73.75 at
    // zoom 0.
    const double s = std::clamp(std::sin(latitude * std::numbers::pi / 180.0), -0.9999, 0.9999);
    const double y = pixelOrigin_ - 0.5 * std::log((1.0 + s) / (1.0 - s)) * pixelsPerLonRadian_;
    // Each zoom level doubles the world: latitude 0, longitude 0 lies at (128, 128) at zoom 0 and
    // at (256, 256) at zoom 1.
    const double scale = std::ldexp(1.0, zoom);
    return {scale * x, scale * y};
}

// The bounds must cover the ends of all links, or RenderTile returns nothing for tiles that a link
// crosses.
void CTileRenderer::StoreLinks(const CVXDrawLinkArray& links, const linkBounds& bounds)
{
    m_StoredLinks = links;
    m_LinkBounds = bounds;
}

void CTileRenderer::ClearLinks()
{
    m_StoredLinks.RemoveAll();
    m_LinkBounds = linkBounds{};
}

QString CTileRenderer::RenderTile(int x, int y, int zoom) const
{
    // X is the western longitude and Y the southern latitude, while pixel y grows southwards; so Y
    // + Height gives the top edge.
    const linkBounds& b = m_LinkBounds;
    const int count = m_StoredLinks.GetSize();
    if (count == 0)
        return {};

    // The nodes' box in world pixels, from its north-west and south-east corners, grown by half the
    // widest pen: a line along its edge is drawn whole, and nodes on one latitude or one longitude
    // (a box without height or width) still get their links.
    const PointF southEast = ProjectToPixels(b.Y, static_cast<double>(b.X + b.Width), zoom);
    const PointF northWest = ProjectToPixels(static_cast<double>(b.Y + b.Height), b.X, zoom);
    double widest = 1.0;
    for (int i = 0; i < count; ++i)
        widest = std::max(widest, m_StoredLinks[i].strokeWeight);
    // The spare pixel comes on top of half the pen: a widest pen of 6 gives a margin of 4.
    const double margin = widest / 2.0 + 1.0;
    double left = northWest.x - margin;
    double top = northWest.y - margin;
    double right = northWest.x + std::fabs(southEast.x - northWest.x) + margin;
    double bottom = northWest.y + std::fabs(southEast.y - northWest.y) + margin;

    const double tileLeft = static_cast<double>(x) * kTileSize;
    const double tileTop = static_cast<double>(y) * kTileSize;
    right = std::min(right, tileLeft + kTileSize);
    bottom = std::min(bottom, tileTop + kTileSize);
    left = std::max(left, tileLeft);
    top = std::max(top, tileTop);
    // The box is now cut to the tile, so a tile beyond it has a negative size: for tile 3, which
    // starts at 768, a box ending at 700 leaves -68.
    if (right - left <= FLT_EPSILON || bottom - top <= FLT_EPSILON)
        return {};

    QImage image(kTileSize, kTileSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);

    // Unused (grey) links first, so that the coloured ones lie on top.
    std::vector<StrokeColour> colours;
    std::vector<int> order;
    colours.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        colours.push_back(parseStrokeColour(m_StoredLinks[i].strokeColor));
        order.push_back(i);
    }
    // Only the green part is compared, smallest first. Links with equal green keep their stored
    // order, so the one stored later lies on top.
    std::stable_sort(order.begin(), order.end(), [&](int a, int c) {
        return colours[static_cast<size_t>(a)].green < colours[static_cast<size_t>(c)].green;
    });

    {
        // The painter has a block of its own so that it has finished with the image before the
        // image is saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        for (int i : order) {
            const _tagDrawLink& link = m_StoredLinks[i];
            const PointF a = ProjectToPixels(link.lat1, link.lng1, zoom);
            const PointF c = ProjectToPixels(link.lat2, link.lng2, zoom);
            const StrokeColour& colour = colours[static_cast<size_t>(i)];
            QPen pen(QColor(colour.red, colour.green, colour.blue, 255));
            pen.setWidthF(static_cast<float>(link.strokeWeight));
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            // World pixel 800 in tile 3 becomes 32. Ends outside the tile are kept as they are, so
            // a line keeps its slope across neighbouring tiles.
            painter.drawLine(QPointF(a.x - tileLeft, a.y - tileTop), QPointF(c.x - tileLeft, c.y - tileTop));
        }
    }

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return QString::fromLatin1(png.toBase64());
}
