#pragma once
#include <QString>
#include <optional>

#include "tiles/basetiles.h"
#include "tiles/httpcaching.h"

// Base map tiles kept on disk as ZOOM/X/Y.png under one folder, the layout of the usual tile
// services, each with what its service said about caching in ZOOM/X/Y.head. The cache is bounded:
// when a new tile passes the bound, the least recently used tiles go. The map fills it as the
// planner views an area; the report draws on it.
class CTileCache : public CBaseTiles {
public:
    // `maxBytes` 0 leaves the cache unbounded (for readers that never store).
    explicit CTileCache(QString folder, qint64 maxBytes = 0);

    struct Entry {
        QByteArray bytes;
        CTileValidity validity;
    };
    // The kept tile with its validity, or nothing.
    std::optional<Entry> lookup(int zoom, int x, int y) const;
    bool contains(int zoom, int x, int y) const;
    QByteArray tileBytes(int zoom, int x, int y) const override;

    // Keeps a tile that the service sent; false when it cannot be written or is no tile.
    bool store(int zoom, int x, int y, const QByteArray& bytes, const CTileValidity& validity);
    // The service confirmed the kept tile (304 Not Modified): its new validity.
    void renew(int zoom, int x, int y, const CTileValidity& validity);
    // The tile was shown: it goes last when room is needed.
    void markUsed(int zoom, int x, int y) const;

    // Bytes of all kept tiles and their notes.
    qint64 sizeOnDisk() const;
    const QString& folder() const { return m_strFolder; }

private:
    QString tilePath(int zoom, int x, int y, const char* suffix) const;
    void writeValidity(int zoom, int x, int y, const CTileValidity& validity);
    // Removes the least recently used tiles until the cache is a tenth below its bound.
    void evict();

    QString m_strFolder;
    qint64 m_nMaxBytes;
    mutable std::optional<qint64> m_nBytes; // counted on the first store
};
