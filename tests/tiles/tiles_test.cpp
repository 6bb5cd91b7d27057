/*
 * Tests the three parts that supply map tiles: the reading of HTTP caching headers, a tile cache
 * on disk, and offline maps in MBTiles files. The header tests compute a validity, the same type
 * that the cache takes with each tile and hands back on lookup. The cache tests store generated
 * pictures and check the size bound, the order of eviction and the filling of gaps from other zoom
 * levels. The offline tests share one map that GDAL makes before the first test; the refusal tests
 * work on altered copies and leave it as it is.
 */
#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

#include "offlinemapfixture.h"
#include "tiles/httpcaching.h"
#include "tiles/mbtiles.h"
#include "tiles/tilecache.h"

namespace {

QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray plainTile(const QColor& colour)
{
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(colour);
    return pngOf(image);
}

// A tile of noise, which PNG cannot shrink: some tens of kilobytes each.
QByteArray noiseTile(quint32 seed)
{
    // Each pixel carries three random bytes, 65536 * 3 = 196608 in all, which leaves PNG little to
    // save. The same seed gives the same tile, and different seeds tell tiles apart.
    QImage image(256, 256, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            image.setPixel(x, y, random.generate());
    return pngOf(image);
}

CTileValidity freshForADay()
{
    return {QDateTime::currentDateTimeUtc().addDays(1), "\"v1\"", {}, true};
}

bool runSql(const QString& path, const char* sql)
{
    // sqlite3_open creates a missing file, which the case without tables relies on. The handle is
    // closed on failure too, since SQLite may hand one out even when opening fails; closing a null
    // handle does nothing.
    sqlite3* db = nullptr;
    const bool ok = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK
                    && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

} // namespace

class TilesTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_Dir;
    QString m_strOfflineMap;
    // Around the sample town.
    const OfflineMapArea m_Area{11.73, 48.39, 11.77, 48.415};

private slots:
    // Runs once before the other tests. If GDAL cannot make the map, Qt Test skips them all, so
    // they may count on the file being there.
    void initTestCase()
    {
        QString error;
        m_strOfflineMap = makeOfflineMap(QDir(m_Dir.path()), m_Area, error);
        QVERIFY2(!m_strOfflineMap.isEmpty(), qPrintable(error));
    }

    void cachingHeadersSetHowLongATileIsFresh_data()
    {
        QTest::addColumn<QByteArray>("cacheControl");
        QTest::addColumn<QByteArray>("expires");
        QTest::addColumn<QByteArray>("age");
        QTest::addColumn<QByteArray>("lastModified");
        QTest::addColumn<qint64>("freshSeconds");
        QTest::addColumn<bool>("mayStore");
        // Date is 12:00:00 throughout.
        QTest::newRow("max-age") << QByteArray("public, max-age=604800") << QByteArray() << QByteArray()
                                 << QByteArray() << qint64(604800) << true;
        // The time already spent in caches on the way counts against the lifetime: 3600 - 600 =
        // 3000.
        QTest::newRow("max-age less age") << QByteArray("max-age=3600") << QByteArray() << QByteArray("600")
                                          << QByteArray() << qint64(3000) << true;
        QTest::newRow("max-age over Expires")
            << QByteArray("max-age=60") << QByteArray("Tue, 01 Dec 2026 13:00:00 GMT") << QByteArray()
            << QByteArray() << qint64(60) << true;
        // Without max-age the lifetime is Expires minus Date: 13:00 - 12:00 = 3600 seconds.
        QTest::newRow("Expires against Date") << QByteArray() << QByteArray("Tue, 01 Dec 2026 13:00:00 GMT")
                                              << QByteArray() << QByteArray() << qint64(3600) << true;
        // An unreadable Expires means stale at once; it is not treated as a missing header.
        QTest::newRow("Expires that is no date")
            << QByteArray() << QByteArray("0") << QByteArray() << QByteArray() << qint64(0) << true;
        // no-cache still allows storing, but the tile is stale from the start; no-store below
        // forbids keeping it.
        QTest::newRow("no-cache") << QByteArray("no-cache") << QByteArray() << QByteArray() << QByteArray()
                                  << qint64(0) << true;
        QTest::newRow("no-store") << QByteArray("No-Store") << QByteArray() << QByteArray() << QByteArray()
                                  << qint64(0) << false;
        // With only Last-Modified the lifetime is a guess: 02:00 to 12:00 is 36000 seconds, and a
        // tenth of that is 3600.
        QTest::newRow("a tenth since last change")
            << QByteArray() << QByteArray() << QByteArray() << QByteArray("Tue, 01 Dec 2026 02:00:00 GMT")
            << qint64(3600) << true;
        // 30 days are 2592000 seconds and a tenth is 259200, so the limit of 86400 applies.
        QTest::newRow("at most a day")
            << QByteArray() << QByteArray() << QByteArray() << QByteArray("Sun, 01 Nov 2026 12:00:00 GMT")
            << qint64(86400) << true;
        QTest::newRow("nothing said")
            << QByteArray() << QByteArray() << QByteArray() << QByteArray() << qint64(0) << true;
    }

    void cachingHeadersSetHowLongATileIsFresh()
    {
        QFETCH(QByteArray, cacheControl);
        QFETCH(QByteArray, expires);
        QFETCH(QByteArray, age);
        QFETCH(QByteArray, lastModified);
        QFETCH(qint64, freshSeconds);
        QFETCH(bool, mayStore);
        // The clock agrees with the Date header, so the expected seconds come from the row's
        // headers alone.
        const QDateTime now = httpDate("Tue, 01 Dec 2026 12:00:00 GMT");
        QVERIFY(now.isValid());
        const CTileValidity validity = tileValidity(
            {cacheControl, expires, "Tue, 01 Dec 2026 12:00:00 GMT", age, "\"abc\"", lastModified}, now);
        QCOMPARE(now.secsTo(validity.freshUntil), freshSeconds);
        QCOMPARE(validity.mayStore, mayStore);
        QCOMPARE(validity.etag, QByteArray("\"abc\""));
    }

    // Kept tiles come back with their validity; the cache stays below its bound, and the tiles
    // used last are the ones that stay.
    void cacheKeepsTilesWithinItsBound()
    {
        // Declared before the cache, so that the cache is destroyed first and its folder is
        // removed afterwards.
        QTemporaryDir folder;
        const qint64 bound = 1024 * 1024;
        CTileCache cache(folder.path(), bound);
        const QByteArray first = noiseTile(0);
        // The loop below proves eviction only if the tiles are large: at over 100000 bytes each,
        // no more than 10 fit into the bound of 1048576.
        QVERIFY2(first.size() > 100000, qPrintable(QString::number(first.size())));
        QVERIFY(cache.store(12, 0, 0, first, freshForADay()));
        const std::optional<CTileCache::Entry> entry = cache.lookup(12, 0, 0);
        QVERIFY(entry);
        QCOMPARE(entry->bytes, first);
        QCOMPARE(entry->validity.etag, QByteArray("\"v1\""));
        QVERIFY(entry->validity.freshUntil > QDateTime::currentDateTimeUtc());
        // Neither a tile the service forbids keeping nor bytes that are no tile are kept.
        QVERIFY(!cache.store(12, 1, 0, plainTile(Qt::red), {QDateTime::currentDateTimeUtc(), {}, {}, false}));
        QVERIFY(!cache.store(12, 1, 0, "<html>busy</html>", freshForADay()));
        // Zoom 3 has 2^3 = 8 columns, 0 to 7, so column 8 does not exist.
        QVERIFY(!cache.store(3, 8, 0, plainTile(Qt::red), freshForADay()));
        QVERIFY(!cache.contains(12, 1, 0));

        for (int i = 1; i < 40; ++i) {
            QVERIFY(cache.store(12, i, 0, noiseTile(i), freshForADay()));
            // The first tile is viewed again and again.
            cache.markUsed(12, 0, 0);
            QVERIFY2(cache.sizeOnDisk() <= bound, qPrintable(QString::number(cache.sizeOnDisk())));
        }
        // Tile 0 is the oldest but was marked as used in every round, so it outlives tile 1, which
        // was stored once and never touched again.
        QVERIFY(cache.contains(12, 0, 0));
        QVERIFY(cache.contains(12, 39, 0));
        QVERIFY(!cache.contains(12, 1, 0));
        // A new cache object on the same folder counts what is there.
        CTileCache again(folder.path(), bound);
        // An object that began counting at zero would let the folder grow past the bound with this
        // tile.
        QVERIFY(again.store(12, 40, 0, noiseTile(40), freshForADay()));
        QVERIFY(again.sizeOnDisk() <= bound);
    }

    // A tile that is missing is drawn from the part of the nearest coarser one that covers it, or
    // from the finer ones below it.
    void missingTileIsFilledFromACoarserOne()
    {
        QTemporaryDir folder;
        CTileCache cache(folder.path());
        // Zoom 10 tile 4/6 in four colours, one per quarter.
        QImage quarters(256, 256, QImage::Format_RGB32);
        const QColor colours[2][2] = {{Qt::red, Qt::green}, {Qt::blue, Qt::yellow}};
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                quarters.setPixelColor(x, y, colours[y / 128][x / 128]);
        QVERIFY(cache.store(10, 4, 6, pngOf(quarters), freshForADay()));
        int from = -1;
        // Zoom 11 column 9 row 13 is the lower right quarter; zoom 12 column 18 row 27 lies in it.
        for (const auto& [zoom, x, y] : {std::tuple{11, 9, 13}, std::tuple{12, 18, 27}}) {
            // Going up a level halves column and row: 18/27 becomes 9/13, then 4/6. An odd number
            // means the right or lower half, so 9/13 is the lower right quarter, and 18/27 its
            // lower left part, still all yellow.
            const QImage filled = cache.tileOrFill(zoom, x, y, &from);
            QCOMPARE(filled.size(), QSize(256, 256));
            QCOMPARE(from, 10);
            QCOMPARE(filled.pixelColor(128, 128), QColor(Qt::yellow));
        }
        QCOMPARE(cache.tileOrFill(11, 8, 12).pixelColor(10, 10), QColor(Qt::red));
        QVERIFY(cache.tileOrFill(11, 0, 0).isNull());
        // The level above, where only one of its four finer tiles is there, is drawn from that one.
        const QImage reduced = cache.tileOrFill(9, 2, 3, &from);
        // Tile 9/2/3 covers columns 4 and 5 and rows 6 and 7 of zoom 10. The stored 4/6 is its
        // upper left quarter, shrunk to 128 pixels, so each colour takes 64: (96, 96) falls in
        // yellow and (32, 96) in blue.
        QCOMPARE(from, 10);
        QCOMPARE(reduced.pixelColor(96, 96), QColor(Qt::yellow));
        QCOMPARE(reduced.pixelColor(32, 96), QColor(Qt::blue));
        QVERIFY(cache.tileOrFill(9, 0, 0).isNull());
    }

    // GDAL's MBTiles: read with their bounds and zoom levels, rows counted from the south.
    void offlineMapFromGdalShowsItsArea()
    {
        QString error;
        const std::unique_ptr<CMBTiles> map = CMBTiles::open(m_strOfflineMap, error);
        QVERIFY2(map, qPrintable(error));
        QCOMPARE(map->name(), QStringLiteral("Test area"));
        QVERIFY(map->maxZoom() >= 12 && map->minZoom() <= map->maxZoom());
        // The tolerance leaves room for the small shift when GDAL reprojects the picture for
        // MBTiles.
        QVERIFY(std::abs(map->bounds().west - m_Area.west) < 0.01);
        QVERIFY(std::abs(map->bounds().north - m_Area.north) < 0.01);
        // At the deepest level, a point in the northern and one in the southern half of the area.
        const int zoom = map->maxZoom();
        // Web Mercator: the world is 2^zoom * 256 pixels wide, and py counts down from the north,
        // so latitude 0 gives n / 2. The row passed to tile() therefore counts from the north too,
        // and tile() must convert it to the file's count from the south.
        const auto tileAt = [&](double latitude, double longitude, QPoint& pixel) {
            const double n = std::ldexp(1.0, zoom) * 256.0;
            const double s = std::sin(latitude * M_PI / 180.0);
            const double px = (longitude + 180.0) / 360.0 * n;
            const double py = (0.5 - std::log((1 + s) / (1 - s)) / (4 * M_PI)) * n;
            pixel = QPoint(int(px) % 256, int(py) % 256);
            return map->tile(zoom, int(px / 256), int(py / 256));
        };
        const double middle = (m_Area.west + m_Area.east) / 2;
        QPoint pixel;
        // The colours meet at latitude 48.4025. The points at 48.411 and 48.394 keep clear of that
        // line and of the outer edges, where resampling could blend colours.
        const QImage north = tileAt(m_Area.north - 0.004, middle, pixel);
        QVERIFY(!north.isNull());
        QCOMPARE(north.pixelColor(pixel), kOfflineNorth);
        const QImage south = tileAt(m_Area.south + 0.004, middle, pixel);
        QVERIFY(!south.isNull());
        QCOMPARE(south.pixelColor(pixel), kOfflineSouth);
        QVERIFY(map->tile(zoom, 0, 0).isNull());
    }

    // A damaged or hostile file is refused with a message that says what is wrong, and quickly.
    void damagedOrHostileOfflineMapIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "missing"
                                 << "cannot be read";
        QTest::newRow("text file") << "text"
                                   << "is not an MBTiles offline map";
        QTest::newRow("truncated") << "truncated"
                                   << "is truncated";
        QTest::newRow("no tables") << "empty"
                                   << "is not an MBTiles offline map (no such table: metadata)";
        QTest::newRow("vector tiles") << "vector"
                                      << "holds pbf tiles";
        QTest::newRow("huge tile") << "huge"
                                   << "holds tiles that are no PNG or JPEG";
        // The text in brackets is SQLite's own for a query that was stopped, so opening has to
        // break off the search itself.
        QTest::newRow("view that never ends") << "endless"
                                              << "is damaged (interrupted)";
    }

    void damagedOrHostileOfflineMapIsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // The kind also names the file, which lets the check below demand that the message begin
        // with the file's name. For "missing" nothing is ever written here.
        const QString path = dir.filePath(kind + QStringLiteral(".mbtiles"));
        QFile original(m_strOfflineMap);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray bytes = original.readAll();
        QFile file(path);
        if (kind == QLatin1String("text")) {
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("name,format\nmap,png\n") > 0);
        } else if (kind == QLatin1String("truncated")) {
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes.left(bytes.size() / 2)) > 0);
        } else if (kind == QLatin1String("empty")) {
            // Creating and dropping a table leaves a valid SQLite file with no tables in it.
            QVERIFY(runSql(path, "CREATE TABLE other (a); DROP TABLE other;"));
        } else if (kind != QLatin1String("missing")) {
            QVERIFY(QFile::copy(m_strOfflineMap, path));
            // The copy takes over the original's permissions, and the SQL below needs to write to
            // it.
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            // "huge" turns each tile into 3000000 zero bytes. "endless" replaces the tiles table
            // by a view whose recursion has no end, and removes the zoom levels from the metadata,
            // so that they have to be sought in that view.
            const char* sql =
                kind == QLatin1String("vector") ? "UPDATE metadata SET value = 'pbf' WHERE name = 'format';"
                : kind == QLatin1String("huge")
                    ? "UPDATE tiles SET tile_data = zeroblob(3000000);"
                    : "DROP TABLE tiles; DELETE FROM metadata WHERE name IN ('minzoom', 'maxzoom');"
                      "CREATE VIEW tiles AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n)"
                      " SELECT 1 AS zoom_level, 0 AS tile_column, 0 AS tile_row, x'00' AS tile_data FROM n;";
            QVERIFY(runSql(path, sql));
        }
        // Flushes what was written before the map is opened; on a file that was never opened this
        // does nothing.
        file.close();
        // Started only now, so that the limit of 5 seconds measures the opening and not the
        // preparation.
        QElapsedTimer timer;
        timer.start();
        QString error;
        QVERIFY(!CMBTiles::open(path, error));
        QVERIFY2(error.startsWith(kind + QStringLiteral(".mbtiles ")), qPrintable(error));
        QVERIFY2(error.contains(message), qPrintable(error));
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    }
};

// Pictures are only drawn into memory, so an application object without a GUI is enough and the
// tests need no display.
QTEST_GUILESS_MAIN(TilesTest)
#include "tiles_test.moc"
