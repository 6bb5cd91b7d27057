#pragma once
#include <QImage>
#include <QString>

// Base map tiles kept on disk as ZOOM/X/Y.png under one folder, the layout of the usual tile
// services. The report draws its map on them when they are at hand.
class CTileCache {
public:
    explicit CTileCache(QString folder) : m_strFolder(std::move(folder)) {}

    // Where the program keeps its tiles: "tiles" in the per-user cache folder.
    static QString defaultFolder();

    // The 256 x 256 tile, or a null image when it is not kept or is not a readable tile.
    QImage tile(int zoom, int x, int y) const;

private:
    QString m_strFolder;
};
