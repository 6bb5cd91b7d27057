/*
 * Joins the installation's stored geocoder address with the base layer's values into the one map
 * that the page reads. The settings are read again on each load().
 */
#include "map/mapsettings.h"

#include <QSettings>

#include "map/baselayer.h"
#include "version.h"

namespace {

const char* const kDefaultGeocoderUrl = "https://nominatim.openstreetmap.org/";

} // namespace

CMapSettings CMapSettings::load()
{
    QSettings settings("Norvane AG", "Velora-Studio");
    settings.beginGroup("Map");
    CMapSettings result;
    // The default stands in for a missing key; an empty stored value stays empty.
    result.geocoderUrl = settings.value("GeocoderUrl", kDefaultGeocoderUrl).toString();
    return result;
}

QVariantMap CMapSettings::toPage() const
{
    QVariantMap page = CBaseLayer::instance().pageSettings();
    // Inserting a map overwrites equal keys.
    page.insert({{"geocoderUrl", geocoderUrl}, {"maxZoom", kMapMaxZoom}});
    return page;
}

QString mapUserAgent()
{
    return QStringLiteral("Velora-Studio/%1.%2.%3.%4 (radio network planning)")
        .arg(VELORA_VERSION_MAJOR)
        .arg(VELORA_VERSION_MINOR)
        .arg(VELORA_VERSION_PATCH)
        .arg(VELORA_VERSION_TWEAK);
}
