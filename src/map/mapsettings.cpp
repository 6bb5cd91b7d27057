#include "map/mapsettings.h"

#include <QSettings>
#include <algorithm>

#include "version.h"

namespace {

const char* const kDefaultTileUrl = "https://tile.openstreetmap.org/{z}/{x}/{y}.png";
const char* const kDefaultAttribution = "\u00a9 OpenStreetMap contributors";
const char* const kDefaultGeocoderUrl = "https://nominatim.openstreetmap.org/";

} // namespace

CMapSettings CMapSettings::load()
{
    QSettings settings("Norvane AG", "Velora-Studio");
    settings.beginGroup("Map");
    CMapSettings result;
    result.tileUrl = settings.value("TileUrl", kDefaultTileUrl).toString();
    result.attribution = settings.value("TileAttribution", QString::fromUtf8(kDefaultAttribution)).toString();
    result.geocoderUrl = settings.value("GeocoderUrl", kDefaultGeocoderUrl).toString();
    result.maxNativeZoom = std::clamp(settings.value("MaxZoom", 19).toInt(), 0, kMapMaxZoom);
    return result;
}

QVariantMap CMapSettings::toPage() const
{
    return {{"tileUrl", tileUrl},
            {"attribution", attribution},
            {"geocoderUrl", geocoderUrl},
            {"maxNativeZoom", maxNativeZoom},
            {"maxZoom", kMapMaxZoom}};
}

QString mapUserAgent()
{
    return QStringLiteral("Velora-Studio/%1.%2.%3.%4 (radio network planning)")
        .arg(VELORA_VERSION_MAJOR)
        .arg(VELORA_VERSION_MINOR)
        .arg(VELORA_VERSION_PATCH)
        .arg(VELORA_VERSION_TWEAK);
}
