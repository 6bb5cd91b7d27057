#include <QtTest>
#include <memory>

#include "../tiles/offlinemapfixture.h"
#include "map/areaprefetch.h"
#include "map/baselayer.h"
#include "map/mapview.h"
#include "maptestsupport.h"
#include "tiles/mbtiles.h"
#include "tiles/tilecache.h"
#include "tileserver.h"
#include "ui/frame/offlinemapcommands.h"
#include "ui/widgets/prompts.h"
#include "version.h"

// The base map of the planning page: tiles from a loopback tile service through the host's cache,
// offline from that cache, and from an offline map.
// Generous, for a page that shares the machine with the rest of the suite.
constexpr int kPageTimeout = 15000;

class BaseMapTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_Settings;
    CLoopbackTileServer m_Server;
    CVeloraDoc m_Doc;
    std::unique_ptr<CIEView> m_pView;
    const QPointF m_Town{48.4025, 11.7479};

    QVariant js(const QString& script) { return runJs(*m_pView, script); }

    // Waits until every base tile on the page is a picture of the level in view, and gives how many
    // there are.
    int waitForBaseTiles()
    {
        const QString script = QStringLiteral(
            "(function () { var level = '/' + baseTilesInView().zoom + '/';"
            " var tiles = baseLayer.getContainer().querySelectorAll('img.leaflet-tile');"
            " var whole = Array.prototype.filter.call(tiles, function (t) {"
            " return t.complete && t.naturalWidth === 256 && t.src.indexOf(level) > 0; });"
            " return tiles.length > 0 && whole.length === tiles.length ? tiles.length : 0; })()");
        int count = 0;
        waitUntil([&] { return (count = js(script).toInt()) > 0; }, 10000);
        return count;
    }

    void showTown(int zoom)
    {
        js(QStringLiteral("map.setView([%1, %2], %3, {animate: false}); 0")
               .arg(m_Town.x())
               .arg(m_Town.y())
               .arg(zoom));
    }

    // The colour on screen at a place of the map.
    QRgb colourAt(double latitude, double longitude)
    {
        const QVariantList at =
            js(QStringLiteral("(function () { var p = map.latLngToContainerPoint([%1, %2]);"
                              " var r = map.getContainer().getBoundingClientRect();"
                              " return [Math.round(r.left + p.x), Math.round(r.top + p.y)]; })()")
                   .arg(latitude, 0, 'g', 12)
                   .arg(longitude, 0, 'g', 12))
                .toList();
        letPageRun(300);
        return m_pView->grab().toImage().pixel(at.value(0).toInt(), at.value(1).toInt());
    }

    QString notice()
    {
        return js("var n = document.getElementById('noticeArea'); n.style.display === 'none' ? '' : "
                  "n.textContent")
            .toString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_Server.start());
        useOfflineMapSettings(m_Settings);
        QSettings settings("Norvane AG", "Velora-Studio");
        settings.setValue("Map/TileUrl", m_Server.urlTemplate());
        m_pView = loadedMapView(CIEView::PlanningMap, m_Doc, {640, 560});
        QVERIFY(m_pView->pageLoaded());
    }

    // An area is fetched in advance only from a service the settings say allows it, and no more
    // than the bound of tiles.
    void areaIsPreparedOnlyWhereTheServiceAllowsIt()
    {
        qint64 count = 0;
        const QVector<CAreaPrefetch::Tile> tiles =
            CAreaPrefetch::tilesOfArea(14, 100, 200, 101, 201, 15, count);
        QCOMPARE(count, 4 + 16);
        QCOMPARE(tiles.size(), 20);
        QVERIFY(CAreaPrefetch::tilesOfArea(10, 0, 0, 1023, 1023, 12, count).isEmpty());
        QVERIFY(count > CAreaPrefetch::kMaxTiles);

        // The page asks for its own tiles meanwhile; these are told apart by their place.
        const auto askedFor = [&](const CAreaPrefetch::Tile& t) {
            return m_Server.paths.contains(
                QStringLiteral("GET /%1/%2/%3.png HTTP/1.1").arg(t.zoom).arg(t.x).arg(t.y));
        };
        QVERIFY(!CAreaPrefetch::allowed());
        CAreaPrefetch refused(tiles);
        QVERIFY(!refused.start());
        letPageRun(100);
        QVERIFY(std::none_of(tiles.begin(), tiles.end(), askedFor));

        QSettings("Norvane AG", "Velora-Studio").setValue("Map/TileBulkAllowed", true);
        CBaseLayer::instance().reload();
        CAreaPrefetch prefetch(tiles);
        QSignalSpy finished(&prefetch, &CAreaPrefetch::finished);
        QVERIFY(prefetch.start());
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first(), (QVariantList{20, 20}));
        QVERIFY(std::all_of(tiles.begin(), tiles.end(), askedFor));
        const CTileCache cache(CBaseLayer::instance().settings().cacheFolder());
        for (const CAreaPrefetch::Tile& t : tiles)
            QVERIFY(cache.contains(t.zoom, t.x, t.y));
        QSettings("Norvane AG", "Velora-Studio").remove("Map/TileBulkAllowed");
        CBaseLayer::instance().reload();
    }

    void viewedTilesComeFromTheCacheWhenTheServiceIsGone()
    {
        showTown(14);
        const int tiles = waitForBaseTiles();
        QVERIFY(tiles >= 4);
        QVERIFY(m_Server.requests >= tiles);
        // Every request names the program and its version.
        const QString agent =
            QStringLiteral("Velora-Studio/%1.%2.").arg(VELORA_VERSION_MAJOR).arg(VELORA_VERSION_MINOR);
        for (const QString& sent : m_Server.userAgents)
            QVERIFY2(sent.startsWith(agent), qPrintable(sent));
        QCOMPARE(colourAt(m_Town.x(), m_Town.y()), CLoopbackTileServer::colourOf(14).rgb());
        QTRY_COMPARE_WITH_TIMEOUT(notice(), QString(), kPageTimeout);
        // The page neither knows the service nor can reach it for a picture itself.
        QVERIFY(!js("baseLayer._url").toString().contains(QStringLiteral("127.0.0.1")));
        js(QStringLiteral("var probe = new Image(); probe.onerror = function () { probe.failed = true; };"
                          " probe.src = '%1'; 0")
               .arg(QString(m_Server.urlTemplate()).replace("{z}/{x}/{y}", "3/4/2")));
        QTRY_VERIFY_WITH_TIMEOUT(js("probe.failed === true").toBool(), kPageTimeout);
        QVERIFY(!m_Server.paths.contains(QStringLiteral("GET /3/4/2.png HTTP/1.1")));

        // Every request the host sent has arrived before the service goes.
        QVERIFY(
            waitUntil([&] { return m_Server.requests == CBaseLayer::instance().serviceRequests(); }, 10000));
        m_Server.stop();
        QVERIFY(waitUntil([&] { return m_Server.openConnections == 0; }, 10000));
        const int requests = m_Server.requests;
        m_pView->ReloadMapPage();
        QVERIFY(waitForPage(*m_pView));
        showTown(14);
        QCOMPARE(waitForBaseTiles(), tiles);
        QCOMPARE(colourAt(m_Town.x(), m_Town.y()), CLoopbackTileServer::colourOf(14).rgb());
        QCOMPARE(m_Server.requests, requests);
        // The tiles are stale (the service said max-age=0), so asking again found it gone.
        QTRY_VERIFY2_WITH_TIMEOUT(
            notice().startsWith(QStringLiteral("No connection to the map service: the base map comes "
                                               "from the tile cache (100%")),
            qPrintable(notice()), kPageTimeout);
    }

    // Zooming in offline enlarges the cached level instead of leaving holes.
    void missingZoomIsFilledFromACoarserOne()
    {
        showTown(15);
        QVERIFY(waitForBaseTiles() >= 4);
        QCOMPARE(colourAt(m_Town.x(), m_Town.y()), CLoopbackTileServer::colourOf(14).rgb());
        QTRY_VERIFY2_WITH_TIMEOUT(notice().contains(QStringLiteral("(0% of this view")), qPrintable(notice()),
                                  kPageTimeout);
    }

    void offlineMapShowsAtItsPlaceWithItsCredit()
    {
        QTemporaryDir dir;
        QString error;
        const OfflineMapArea area{11.73, 48.39, 11.77, 48.415};
        const QString path = makeOfflineMap(QDir(dir.path()), area, error);
        QVERIFY2(!path.isEmpty(), qPrintable(error));
        QVERIFY2(CBaseLayer::instance().openOfflineMap(path, error), qPrintable(error));
        // With no nodes the map shows the whole offline map.
        QTRY_VERIFY_WITH_TIMEOUT(
            js("map.getBounds().contains([48.41, 11.74]) && map.getZoom() >= 12").toBool(), kPageTimeout);
        QVERIFY(waitForBaseTiles() >= 1);
        const double middle = (area.west + area.east) / 2;
        QCOMPARE(colourAt(area.north - 0.004, middle), kOfflineNorth.rgb());
        // East of the notice, which lies at the bottom left.
        QCOMPARE(colourAt(area.south + 0.004, area.east - 0.004), kOfflineSouth.rgb());
        QTRY_COMPARE_WITH_TIMEOUT(
            notice(),
            QStringLiteral("Offline map \"Test area\": the base map comes from this file; no "
                           "connection to the map service is needed."),
            kPageTimeout);
        // It is a setting: the next start opens it again.
        QCOMPARE(QSettings("Norvane AG", "Velora-Studio").value("Map/OfflineMap").toString(), path);

        CBaseLayer::instance().closeOfflineMap();
        QTRY_VERIFY_WITH_TIMEOUT(!js("!!baseLayer.options.bounds").toBool(), kPageTimeout);
        QVERIFY(QSettings("Norvane AG", "Velora-Studio").value("Map/OfflineMap").isNull());

        // File > Open offline map... with a damaged file says why and keeps the map as it is.
        QFile whole(path);
        QVERIFY(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        QFile cut(dir.filePath(QStringLiteral("cut.mbtiles")));
        QVERIFY(cut.open(QIODevice::WriteOnly) && cut.write(bytes.left(bytes.size() - 1024)) > 0);
        cut.close();
        prompts::setQuiet(true);
        prompts::clearShownTexts();
        prompts::setNextFileName(cut.fileName());
        offlinemap::open(nullptr);
        QCOMPARE(prompts::shownTexts().size(), 1);
        QVERIFY2(prompts::shownTexts().first().startsWith(
                     QStringLiteral("The offline map was not opened.\n\ncut.mbtiles is truncated")),
                 qPrintable(prompts::shownTexts().first()));
        QVERIFY(!offlinemap::isOpen());
    }
};

QTEST_MAIN(BaseMapTest)
#include "basemap_test.moc"
