/*
 * Reads the map settings from QSettings into a plain value, with defaults for missing entries and
 * limits on the numbers, and derives tile addresses and the cache folder from that value. The
 * value is a snapshot: a choice kept by storeOfflineMap shows up only in the next load.
 */
#include "tiles/tilesourcesettings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>

namespace {

const char* const kDefaultTileUrl = "https://tile.openstreetmap.org/{z}/{x}/{y}.png";
const char* const kDefaultAttribution = "\u00a9 OpenStreetMap contributors";
constexpr int kDeepestZoom = 20;

} // namespace

CTileSourceSettings CTileSourceSettings::load()
{
    QSettings settings(QStringLiteral("Norvane AG"), QStringLiteral("Velora-Studio"));
    settings.beginGroup(QStringLiteral("Map"));
    CTileSourceSettings result;
    // The default stands in only for a missing entry. A template stored as empty stays empty, and
    // tileUrl then returns nothing.
    result.urlTemplate = settings.value(QStringLiteral("TileUrl"), kDefaultTileUrl).toString();
    result.attribution =
        settings.value(QStringLiteral("TileAttribution"), QString::fromUtf8(kDefaultAttribution)).toString();
    // Text that is no number becomes 0 through toInt, and a value of 25 is cut to 20.
    result.maxNativeZoom = std::clamp(settings.value(QStringLiteral("MaxZoom"), 19).toInt(), 0, kDeepestZoom);
    result.apiKey = settings.value(QStringLiteral("TileApiKey")).toString();
    // The default service forbids bulk downloads, so fetching in advance is off unless a planner
    // names a service that allows it.
    result.bulkAllowed = settings.value(QStringLiteral("TileBulkAllowed"), false).toBool();
    // The lower limit is 1 because a bound of 0 would mean no bound at all to CTileCache.
    result.cacheMegabytes = std::clamp(settings.value(QStringLiteral("TileCacheMB"), 200).toInt(), 1, 100000);
    result.cacheRoot = settings.value(QStringLiteral("TileCacheFolder")).toString();
    // Tested after reading, so an entry stored as empty gets the default folder just as a missing
    // one does.
    if (result.cacheRoot.isEmpty())
        result.cacheRoot = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
                               .filePath(QStringLiteral("Norvane AG/Velora/tiles"));
    result.offlineMap = settings.value(QStringLiteral("OfflineMap")).toString();
    return result;
}

void CTileSourceSettings::storeOfflineMap(const QString& path)
{
    QSettings settings(QStringLiteral("Norvane AG"), QStringLiteral("Velora-Studio"));
    if (path.isEmpty())
        settings.remove(QStringLiteral("Map/OfflineMap"));
    else
        settings.setValue(QStringLiteral("Map/OfflineMap"), path);
}

QString CTileSourceSettings::tileUrl(int zoom, int x, int y) const
{
    if (urlTemplate.isEmpty())
        return {};
    QString url = urlTemplate;
    // The key goes in last, so a key that happens to contain {z}, {x} or {y} stays as it is.
    url.replace(QLatin1String("{z}"), QString::number(zoom))
        .replace(QLatin1String("{x}"), QString::number(x))
        .replace(QLatin1String("{y}"), QString::number(y))
        .replace(QLatin1String("{apikey}"), apiKey);
    return url;
}

QString CTileSourceSettings::cacheFolder() const
{
    // Named after the template as written, so the key (which may change) plays no part.
    const QByteArray id =
        QCryptographicHash::hash(urlTemplate.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    // Sixteen hex digits hold 8 bytes of the hash, and they contain no character that a folder
    // name could not carry.
    return QDir(cacheRoot).filePath(QString::fromLatin1(id));
}
