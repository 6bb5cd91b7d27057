#pragma once
#include <QString>

// The tile service the base map comes from and how its tiles are kept ("Map" section of the
// settings). The API key stays here and in the requests to the service: it never reaches the page
// or a log.
struct CTileSourceSettings {
    QString urlTemplate;      // "Map/TileUrl": {z}, {x}, {y} and optionally {apikey}
    QString attribution;      // "Map/TileAttribution": the service's credit, shown as text
    int maxNativeZoom = 19;   // "Map/MaxZoom": the deepest level the service offers
    QString apiKey;           // "Map/TileApiKey": put in place of {apikey}
    bool bulkAllowed = false; // "Map/TileBulkAllowed": its usage policy allows fetching areas in advance
    int cacheMegabytes = 200; // "Map/TileCacheMB": the bound of the tile cache on disk
    QString cacheRoot;        // "Map/TileCacheFolder": where the caches lie (the per-user cache folder)
    QString offlineMap;       // "Map/OfflineMap": an MBTiles file shown instead of the service

    static CTileSourceSettings load();
    // Keeps the offline map choice (empty: the service again).
    static void storeOfflineMap(const QString& path);

    // The address of one tile, key included; empty without a template.
    QString tileUrl(int zoom, int x, int y) const;
    // The folder of this service's tiles: each template has its own, so that tiles and credits
    // of two services never mix.
    QString cacheFolder() const;
    qint64 cacheBytes() const { return qint64(cacheMegabytes) * 1024 * 1024; }
};
