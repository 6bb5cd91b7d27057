#pragma once
#include <QByteArray>
#include <QImage>

// Base map tiles by zoom, column and row in the usual scheme of the tile services (256 pixels,
// row 0 at the north). A source hands out the encoded tiles it holds; the rest is shared.
class CBaseTiles {
public:
    virtual ~CBaseTiles() = default;

    // The tile as stored (PNG or JPEG), or empty when this source has none.
    virtual QByteArray tileBytes(int zoom, int x, int y) const = 0;

    // The tile as a 256 x 256 picture, or a null image when there is none or it is no picture.
    QImage tile(int zoom, int x, int y) const;
    // The tile, or else the part of the nearest coarser tile that covers it, enlarged, or else the
    // four tiles of the next finer level that are there, reduced; a null image when none of them
    // is there. `fromZoom` tells the level drawn from.
    QImage tileOrFill(int zoom, int x, int y, int* fromZoom = nullptr) const;
};

inline constexpr int kBaseTileSize = 256;
// A real tile is some tens of kilobytes; anything far larger is not one.
inline constexpr qsizetype kMaxTileBytes = 1 << 20;

// Whether zoom, x and y name a tile of the world (zoom 0 to 24).
bool isTileOfTheWorld(int zoom, int x, int y);
// A picture of a tile that the page and the report take: PNG or JPEG, square, at most 1024 pixels.
QImage decodeTile(const QByteArray& bytes);
