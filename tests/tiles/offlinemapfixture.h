#pragma once
// An offline map made the way planners make theirs: a small GeoTIFF (a picture whose northern half
// is red and southern half blue, placed with gdal_translate) turned into MBTiles by GDAL.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QString>

struct OfflineMapArea {
    double west, south, east, north;
};

inline const QColor kOfflineNorth(0xd0, 0x20, 0x20);
inline const QColor kOfflineSouth(0x20, 0x40, 0xd0);

// Writes DIR/offline.mbtiles over `area`; empty when GDAL failed (its message in `error`).
inline QString makeOfflineMap(const QDir& dir, const OfflineMapArea& area, QString& error)
{
    QImage picture(128, 128, QImage::Format_RGB888);
    picture.fill(kOfflineSouth);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x)
            picture.setPixelColor(x, y, kOfflineNorth);
    const QString png = dir.filePath(QStringLiteral("area.png"));
    const QString tif = dir.filePath(QStringLiteral("area.tif"));
    QString mbtiles = dir.filePath(QStringLiteral("offline.mbtiles"));
    if (!picture.save(png)) {
        error = QStringLiteral("cannot write ") + png;
        return {};
    }
    const auto gdal = [&](const QStringList& arguments) {
        QProcess process;
        process.start(QStringLiteral("gdal_translate"), arguments);
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            error = QString::fromLocal8Bit(process.readAllStandardError()) + process.errorString();
            return false;
        }
        return true;
    };
    const QString n = QString::number(area.north, 'g', 12), s = QString::number(area.south, 'g', 12);
    const QString w = QString::number(area.west, 'g', 12), e = QString::number(area.east, 'g', 12);
    if (!gdal({"-q", "-of", "GTiff", "-a_srs", "EPSG:4326", "-a_ullr", w, n, e, s, png, tif})
        || !gdal({"-q", "-of", "MBTILES", "-co", "NAME=Test area", tif, mbtiles}))
        return {};
    return mbtiles;
}
