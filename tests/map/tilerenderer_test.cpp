/*
 * Checks CTileRenderer, which turns stored links into map tiles. Each rendering test fills a link
 * array, stores it together with the box around the nodes, asks for a tile by column, row and
 * zoom, and decodes the base64 PNG to look at single pixels. An empty string is the answer for a
 * tile with nothing on it. ProjectToPixels supplies world pixels, from which the tests work out
 * the tile (divide by 256) and the pixel inside it (subtract the tile's origin).
 */
#include <QImage>
#include <QtTest>
#include <cmath>

#include "map/tilerenderer.h"

namespace {

// Fills the struct by position, so the order here must match the order of its fields. Each test
// link has the same 1.0 between colour and weight.
_tagDrawLink line(double lat1, double lng1, double lat2, double lng2, const char* colour, double weight)
{
    return {lat1, lng1, lat2, lng2, colour, 1.0, weight};
}

// Text that is not a base64 PNG gives a null image instead of an error, so a caller should check
// isNull before trusting pixels.
QImage decodeTile(const QString& text)
{
    return QImage::fromData(QByteArray::fromBase64(text.toLatin1()), "PNG");
}

} // namespace

class TileRendererTest : public QObject {
    Q_OBJECT

private slots:
    void projectsLikeThePage()
    {
        const auto origin = CTileRenderer::ProjectToPixels(0.0, 0.0, 0);
        QCOMPARE(origin.x, 128.0);
        QCOMPARE(origin.y, 128.0);
        const auto east = CTileRenderer::ProjectToPixels(0.0, 90.0, 1);
        // 90 degrees are 64 units at zoom 0, so the result is 2 * (128 + 64) = 384. The factor is
        // rounded to float first, as it is in the expected value at zoom 21; a factor in double
        // precision could differ by more than QCOMPARE tolerates.
        QCOMPARE(east.x, 2.0 * (128.0 + 90.0 * static_cast<double>(256.0f / 360.0f)));
        // At the deepest levels a place keeps its sub-pixel position.
        const auto deep = CTileRenderer::ProjectToPixels(0.0, 0.001, 21);
        // Zoom 21 scales by 2097152, so 0.001 degrees are about 1491.3 pixels on top of 268435456.
        // A float can step only by 32 at that size, so the sum has to be kept in double.
        QCOMPARE(deep.x, std::ldexp(128.0 + 0.001 * static_cast<double>(256.0f / 360.0f), 21));
        // Beyond the cut-off latitude the projection stays finite.
        const auto pole = CTileRenderer::ProjectToPixels(90.0, 0.0, 0);
        // The projection runs off to infinity at the pole. A finite value below 1 shows that the
        // latitude was held back near the top edge of the world.
        QVERIFY(std::isfinite(pole.y));
        QVERIFY(pole.y < 1.0);
    }

    void refusesTilesWithoutAnything_data()
    {
        QTest::addColumn<bool>("withLinks");
        QTest::addColumn<int>("tileOffset");
        QTest::newRow("no links") << false << 0;
        QTest::newRow("outside the node box") << true << 3;
    }

    void refusesTilesWithoutAnything()
    {
        QFETCH(bool, withLinks);
        QFETCH(int, tileOffset);
        CTileRenderer renderer;
        CVXDrawLinkArray links;
        if (withLinks)
            links.Add(line(50.0, 10.0, 51.0, 11.0, "#00ff00", 2.0));
        // The box is given as west, south, width and height in degrees. At zoom 8 one degree of
        // longitude is about 182 pixels, so a tile three columns further on is well clear of it,
        // while the tile without offset is empty purely for lack of links.
        renderer.StoreLinks(links, linkBounds{10.0f, 50.0f, 1.0f, 1.0f});
        const auto p = CTileRenderer::ProjectToPixels(50.5, 10.5, 8);
        const int x = static_cast<int>(p.x / 256) + tileOffset;
        const int y = static_cast<int>(p.y / 256);
        QVERIFY(renderer.RenderTile(x, y, 8).isEmpty());
    }

    // Nodes on one latitude or one longitude have a box without height or width; their links are
    // drawn all the same, also when the line runs along the tile's edge of the box.
    void drawsLinksOfCollinearNodes_data()
    {
        QTest::addColumn<double>("lat2");
        QTest::addColumn<double>("lng2");
        QTest::addColumn<int>("zoom");
        QTest::newRow("one latitude") << 50.0 << 10.02 << 14;
        QTest::newRow("one longitude") << 50.02 << 10.0 << 14;
        // Nodes 80 m apart, fitted at the deepest level: the line stays on its markers' row.
        QTest::newRow("one latitude, deepest level") << 50.0 << 10.0011 << 21;
    }

    void drawsLinksOfCollinearNodes()
    {
        QFETCH(double, lat2);
        QFETCH(double, lng2);
        QFETCH(int, zoom);
        CTileRenderer renderer;
        CVXDrawLinkArray links;
        links.Add(line(50.0, 10.0, lat2, lng2, "#00ff00", 3.0));
        renderer.StoreLinks(links, linkBounds{10.0f, 50.0f, static_cast<float>(lng2 - 10.0),
                                              static_cast<float>(lat2 - 50.0)});
        // Each link runs along one latitude or one longitude, so the mean of its ends lies on the
        // line even though latitude is not projected evenly.
        const auto middle = CTileRenderer::ProjectToPixels((50.0 + lat2) / 2, (10.0 + lng2) / 2, zoom);
        const int tileX = static_cast<int>(middle.x / 256);
        const int tileY = static_cast<int>(middle.y / 256);
        const QImage tile = decodeTile(renderer.RenderTile(tileX, tileY, zoom));
        QVERIFY(!tile.isNull());
        QCOMPARE(tile.pixelColor(static_cast<int>(middle.x) - tileX * 256,
                                 static_cast<int>(middle.y) - tileY * 256),
                 QColor(0x00, 0xff, 0x00));
    }

    // A grey unused link crossed by a coloured one: the coloured one is on top, each line has
    // its width in whole pixels, and there are no blended edge pixels.
    void drawsColouredLinksOverGrey()
    {
        CTileRenderer renderer;
        CVXDrawLinkArray links;
        // Stored before the grey link on purpose: drawing in stored order would put grey on top at
        // the crossing.
        links.Add(line(0.5, 0.2, 0.5, 0.8, "#40ff00", 3.0)); // east-west, coloured
        links.Add(line(0.2, 0.5, 0.8, 0.5, "#C0C0C0", 1.0)); // north-south, grey, stored last
        renderer.StoreLinks(links, linkBounds{0.0f, 0.0f, 1.0f, 1.0f});

        const int zoom = 8;
        const auto centre = CTileRenderer::ProjectToPixels(0.5, 0.5, zoom);
        const int tileX = static_cast<int>(centre.x / 256);
        const int tileY = static_cast<int>(centre.y / 256);
        const QString text = renderer.RenderTile(tileX, tileY, zoom);
        QVERIFY(!text.isEmpty());
        QVERIFY(!text.contains('\n') && !text.contains('\r'));
        const QImage tile = decodeTile(text);
        QCOMPARE(tile.size(), QSize(256, 256));

        // The crossing falls on pixel (91, 164) of its tile and each link reaches about 54 pixels
        // to either side, so the probes 20 pixels away still hit one line and miss the other.
        const int cx = static_cast<int>(centre.x) - tileX * 256;
        const int cy = static_cast<int>(centre.y) - tileY * 256;
        QCOMPARE(tile.pixelColor(cx, cy), QColor(0x40, 0xff, 0x00));

        const QColor grey(0xC0, 0xC0, 0xC0);
        int greyRows = 0;
        int colouredRows = 0;
        for (int i = 0; i < 256; ++i) {
            if (tile.pixelColor(cx, i) == grey)
                ++greyRows;
            if (tile.pixelColor(std::min(cx + 20, 255), i).alpha() != 0)
                ++colouredRows;
        }
        QVERIFY(greyRows > 20);
        QCOMPARE(colouredRows, 3);
        int greyColumns = 0;
        for (int i = 0; i < 256; ++i)
            if (tile.pixelColor(i, std::max(cy - 20, 0)).alpha() != 0)
                ++greyColumns;
        QCOMPARE(greyColumns, 1);

        for (int py = 0; py < 256; ++py)
            for (int px = 0; px < 256; ++px) {
                const QColor c = tile.pixelColor(px, py);
                QVERIFY(c.alpha() == 0 || (c.alpha() == 255 && (c == grey || c == QColor(0x40, 0xff, 0x00))));
            }
    }

    void clearingEmptiesTheTiles()
    {
        CTileRenderer renderer;
        CVXDrawLinkArray links;
        links.Add(line(0.5, 0.2, 0.5, 0.8, "#ffff00", 1.0));
        renderer.StoreLinks(links, linkBounds{0.0f, 0.0f, 1.0f, 1.0f});
        // At zoom 0 the single tile is the whole world and the link is less than half a pixel
        // long, yet it must leave a mark. That makes the empty answer after ClearLinks meaningful.
        QVERIFY(!renderer.RenderTile(0, 0, 0).isEmpty());
        renderer.ClearLinks();
        QCOMPARE(renderer.storedLinks().GetSize(), 0);
        QVERIFY(renderer.RenderTile(0, 0, 0).isEmpty());
    }
};

// No windows are opened here, and QImage decodes without a GUI application, so a core application
// is enough.
QTEST_GUILESS_MAIN(TileRendererTest)
#include "tilerenderer_test.moc"
