/*
 * Decodes stored tiles into pictures of one fixed size and fills gaps from neighbouring zoom
 * levels. Coordinates are checked before a source is asked for bytes, and the bytes pass through
 * decodeTile, so a tile that cannot be decoded counts as missing. The fallback tries the tile
 * itself, then ever coarser ones, and last the next finer level.
 */
#include "tiles/basetiles.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

namespace {

// Below this many pixels an enlarged part of a coarser tile shows nothing of the map.
constexpr int kCoarsestLevels = 8;
constexpr int kDeepestTileZoom = 24;
constexpr int kLargestTilePixels = 1024;

} // namespace

bool isTileOfTheWorld(int zoom, int x, int y)
{
    if (zoom < 0 || zoom > kDeepestTileZoom)
        return false;
    // Zoom z has 2^z columns and rows, so zoom 3 allows 0 to 7.
    const qint64 count = qint64(1) << zoom;
    return x >= 0 && y >= 0 && x < count && y < count;
}

QImage decodeTile(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.size() > kMaxTileBytes)
        return {};
    QByteArray data = bytes;
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    // The format is detected from the content, so a wrong declaration elsewhere does not matter.
    const QByteArray format = reader.format();
    if (format != "png" && format != "jpeg")
        return {};
    // The size is read from the header, before anything is decoded.
    const QSize size = reader.size();
    if (size.width() != size.height() || size.width() < 1 || size.width() > kLargestTilePixels)
        return {};
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // Larger or smaller tiles, such as 512 pixels, are brought to the common size that tileOrFill
    // cuts and draws with.
    if (image.width() != kBaseTileSize)
        image = image.scaled(kBaseTileSize, kBaseTileSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage CBaseTiles::tile(int zoom, int x, int y) const
{
    if (!isTileOfTheWorld(zoom, x, y))
        return {};
    return decodeTile(tileBytes(zoom, x, y));
}

QImage CBaseTiles::tileOrFill(int zoom, int x, int y, int* fromZoom) const
{
    if (!isTileOfTheWorld(zoom, x, y))
        return {};
    // The first round, with up = 0, is the wanted tile itself. At up = 8 the part taken is 256 >>
    // 8 = 1 pixel wide, the least that can be cut out.
    for (int up = 0; up <= kCoarsestLevels && up <= zoom; ++up) {
        QImage coarse = tile(zoom - up, x >> up, y >> up);
        if (coarse.isNull())
            continue;
        if (fromZoom)
            *fromZoom = zoom - up;
        if (up == 0)
            return coarse;
        // The low bits of x and y tell where the tile lies inside the coarser one. For x = 13 and
        // up = 2 the coarse column is 3, the part is 64 pixels wide, and it starts at (13 & 3) *
        // 64 = 64.
        const int part = kBaseTileSize >> up;
        const int mask = (1 << up) - 1;
        const QImage piece = coarse.copy((x & mask) * part, (y & mask) * part, part, part);
        return piece.scaled(kBaseTileSize, kBaseTileSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // A level viewed only closer in (the map opened nearer than before) still shows.
    if (!isTileOfTheWorld(zoom + 1, 2 * x, 2 * y))
        return {};
    // Quarters without a finer tile keep this opaque background.
    QImage fine(kBaseTileSize, kBaseTileSize, QImage::Format_RGB32);
    fine.fill(QColor(0xf2, 0xef, 0xe9));
    bool any = false;
    QPainter painter(&fine);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            const QImage child = tile(zoom + 1, 2 * x + dx, 2 * y + dy);
            if (child.isNull())
                continue;
            painter.drawImage(QRectF(dx * kBaseTileSize / 2.0, dy * kBaseTileSize / 2.0, kBaseTileSize / 2.0,
                                     kBaseTileSize / 2.0),
                              child);
            any = true;
        }
    if (!any)
        return {};
    if (fromZoom)
        *fromZoom = zoom + 1;
    return fine;
}
