/*
 * Names the per-user tile folder and loads single map tiles from disk, answering a missing,
 * oversized or unreadable file with a null image.
 */
#include "report/tilecache.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

constexpr int kTileSize = 256;
// A real tile is some tens of kilobytes; anything far larger is not one.
constexpr qint64 kMaxTileBytes = 1 << 20;

} // namespace

QString CTileCache::defaultFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
        .filePath(QStringLiteral("Norvane AG/Velora/tiles"));
}

QImage CTileCache::tile(int zoom, int x, int y) const
{
    // An empty path would make QDir look in the current directory.
    if (m_strFolder.isEmpty())
        return {};
    QFile file(QDir(m_strFolder).filePath(QStringLiteral("%1/%2/%3.png").arg(zoom).arg(x).arg(y)));
    // The size is tested before readAll, so an oversized file is not loaded into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxTileBytes)
        return {};
    QImage image;
    if (!image.loadFromData(file.readAll(), "PNG") || image.width() != kTileSize
        || image.height() != kTileSize)
        return {};
    return image;
}
