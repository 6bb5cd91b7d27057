#pragma once
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <functional>
#include <memory>

#include "tiles/tilesourcesettings.h"

class CMBTiles;
class CTileCache;
class QNetworkReply;
class QWebEngineUrlRequestJob;

// The base map of both map views: the tiles the page asks for through the tile scheme, from an
// open offline map, or from the tile service through the bounded disk cache. A cached tile is
// served at once (and asked for again in the background once its service says it is stale); a tile
// neither the service nor the cache has is drawn from the nearest coarser one. One for the program,
// on the GUI thread.
class CBaseLayer : public QObject {
    Q_OBJECT
public:
    static CBaseLayer& instance();
    ~CBaseLayer() override;

    // The settings afresh (the offline map of the settings is opened again).
    void reload();
    // Shows `path` instead of the service and keeps the choice; false with `error` when the file
    // is no offline map that can be shown.
    bool openOfflineMap(const QString& path, QString& error);
    void closeOfflineMap();
    const CMBTiles* offlineMap() const { return m_pOffline.get(); }
    const CTileSourceSettings& settings() const { return m_Settings; }

    // What the page's tile layer needs: the address template of the tile scheme, the credit, the
    // zoom levels the tiles exist at and the bounds of an offline map. No key, no service address.
    QVariantMap pageSettings() const;
    // The notice for the tiles zoom/x0..x1/y0..y1 in view: empty while the service answers.
    QString notice(int zoom, int x0, int y0, int x1, int y1) const;

    // Answers a request of the tile scheme.
    void serve(QWebEngineUrlRequestJob* job);
    // Fetches one tile of the service into the cache (fetching in advance); `done` gets whether
    // the tile is there now.
    void fetchIntoCache(int zoom, int x, int y, std::function<void(bool)> done);

    // Requests sent to the tile service so far (for the status and the tests).
    int serviceRequests() const { return m_nServiceRequests; }

signals:
    // The base layer changed (an offline map opened or closed): the pages build theirs afresh.
    void changed();
    // The tile service was found unreachable, or answers again: the notices are due afresh.
    void serviceStateChanged();

private:
    CBaseLayer();
    struct Waiting {
        QPointer<QWebEngineUrlRequestJob> job;
        std::function<void(bool)> done;
    };
    // Whether the service failed to answer a moment ago, so that missing tiles are drawn from the
    // cache at once instead of each waiting for the connection to fail.
    bool serviceDown() const;
    void fetch(int zoom, int x, int y, Waiting waiting);
    void fetched(QNetworkReply* reply, int zoom, int x, int y);
    // A tile from the cache's coarser levels, or a failed request.
    void replyFromCache(QWebEngineUrlRequestJob* job, int zoom, int x, int y) const;

    CTileSourceSettings m_Settings;
    std::unique_ptr<CTileCache> m_pCache;
    std::unique_ptr<CMBTiles> m_pOffline;
    QNetworkAccessManager m_Network;
    QHash<QString, QList<Waiting>> m_Waiting; // by tile, while its request runs
    QDateTime m_LastFailure;                  // of a request that got no answer
    int m_nGeneration = 0;                    // of the layer, in its addresses
    int m_nServiceRequests = 0;
};
