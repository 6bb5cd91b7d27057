#pragma once
#include <QString>
#include <QVariantMap>

// The map services: where base tiles and addresses come from. They are settings of the
// installation ("Map" section), so no service key or address is built into the page.
struct CMapSettings {
    QString tileUrl;        // "Map/TileUrl": a tile address template with {z}, {x} and {y}
    QString attribution;    // "Map/TileAttribution": the tile service's credit, shown as text
    QString geocoderUrl;    // "Map/GeocoderUrl": a search and reverse service, Nominatim style
    int maxNativeZoom = 19; // "Map/MaxZoom": the deepest level the tile service offers

    static CMapSettings load();
    // As the page reads them from the host object.
    QVariantMap toPage() const;
};

// The deepest zoom level of the map; base tiles are enlarged beyond the service's deepest level.
inline constexpr int kMapMaxZoom = 20;

// The user agent of the map's web traffic, which the tile and geocoding services ask for.
QString mapUserAgent();
