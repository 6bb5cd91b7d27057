#pragma once
#include <QString>
#include <memory>

#include "tiles/basetiles.h"

struct sqlite3;
struct sqlite3_stmt;

// An offline map: an MBTiles file (an SQLite database of raster tiles, PNG or JPEG, rows counted
// from the south), read only. The file comes from outside, so opening checks it and every query is
// bounded in size and work: a damaged or hostile file is a clear error, never a crash or a hang.
class CMBTiles : public CBaseTiles {
public:
    struct Bounds {
        double west = -180.0, south = -85.0511, east = 180.0, north = 85.0511;
    };

    // The map, or null with `error` saying what is wrong with the file (English, naming the file).
    static std::unique_ptr<CMBTiles> open(const QString& path, QString& error);
    ~CMBTiles() override;
    CMBTiles(const CMBTiles&) = delete;
    CMBTiles& operator=(const CMBTiles&) = delete;

    QByteArray tileBytes(int zoom, int x, int y) const override;

    const QString& path() const { return m_strPath; }
    // The map's name, or the file's name when it gives none.
    const QString& name() const { return m_strName; }
    // The credit the map's makers ask for, as plain text.
    const QString& attribution() const { return m_strAttribution; }
    int minZoom() const { return m_nMinZoom; }
    int maxZoom() const { return m_nMaxZoom; }
    const Bounds& bounds() const { return m_Bounds; }

private:
    CMBTiles() = default;
    QString readMetadata();

    QString m_strPath;
    QString m_strName;
    QString m_strAttribution;
    int m_nMinZoom = 0;
    int m_nMaxZoom = 0;
    Bounds m_Bounds;
    sqlite3* m_pDb = nullptr;
    sqlite3_stmt* m_pTileQuery = nullptr;
    mutable int m_nWorkLeft = 0; // of the query that runs
};
