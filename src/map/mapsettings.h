#pragma once
#include <QString>
#include <QVariantMap>

// The map services: where addresses come from, beside the base tiles of CTileSourceSettings. They
// are settings of the installation ("Map" section), so no service key or address is built into
// the page.
struct CMapSettings {
    QString geocoderUrl; // "Map/GeocoderUrl": a search and reverse service, Nominatim style

    static CMapSettings load();
    // As the page reads them from the host object, with the base layer's.
    QVariantMap toPage() const;
};

// The deepest zoom level of the map; base tiles are enlarged beyond the service's deepest level.
inline constexpr int kMapMaxZoom = 20;

// The user agent of the map's web traffic, which the tile and geocoding services ask for.
QString mapUserAgent();
