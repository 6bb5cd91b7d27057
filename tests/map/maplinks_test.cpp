/*
 * Draws links between nodes of the planning map and checks the result on both sides: marker icons
 * and overlay images in the page, rendered tiles in the host. The slots share one page, loaded in
 * initTestCase(); those that place nodes call startOver() first, because markers and nodes outlive
 * a slot. Requests go in through OnShowLinks() or StoreLinks(), and the page then catches up
 * asynchronously, so the first check after a change usually polls.
 */
#include <QtTest>
#include <memory>

#include "map/mapview.h"
#include "maptestsupport.h"
#include "model/network.h"
#include "model/networkbounds.h"
#include "model/veloradoc.h"

// Links on the planning map: show-links requests, the overlay tiles and text from projects.
class MapLinksTest : public PlanningPageFixture {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(loadPage()); }

    // Runs three stages on the same nodes: a full request, an empty one that removes the overlay,
    // and stored links that must outlast a reload. Each stage starts from the icons and tiles the
    // previous one left.
    void showLinksMarksNodesAndFillsTheOverlay()
    {
        startOver();
        place({{50.0, 8.0}, {50.004, 8.006}, {50.008, 8.0}});
        js("map.setView([50.004, 8.003], 15); 0");
        auto request = std::make_shared<DrawLinksRequest>();
        request->links->Add({50.0, 8.0, 50.004, 8.006, "#00ff00", 1.0, 3.0});
        request->links->Add({50.004, 8.006, 50.008, 8.0, "#C0C0C0", 1.0, 1.0});
        // The numbers are node indexes and match the marker order: node 1 turns blue, node 2 gets
        // the hazard icon, and node 0, in neither list, stays grey.
        request->aggregationNodes = {1};
        request->hazardNodes = {2};
        m_pView->OnShowLinks(request, computeLinkBounds(&network()));
        // Checked without waiting: the host has to be finished with the request when OnShowLinks()
        // returns.
        QVERIFY(request->consumed);
        QVERIFY(!m_pView->mapBusy());
        QTRY_COMPARE(js("markers[1].iconName").toString(), QStringLiteral("blue"));
        QCOMPARE(js("markers[0].iconName").toString(), QStringLiteral("grey"));
        QCOMPARE(js("markers[2].iconName").toString(), QStringLiteral("grey-hazard"));
        // Matching the data URL counts only images with embedded PNG data, not other images in the
        // pane.
        QTRY_VERIFY(js("document.querySelectorAll('.leaflet-overlay-pane "
                       "img[src^=\"data:image/png;base64,\"]').length")
                        .toInt()
                    > 0);

        // The whole page with its links, for a look by eye, once the fade-in is over; it stays in
        // the build folder.
        letPageRun(1500);
        m_pView->grab().save(QStringLiteral(VELORA_BINARY_DIR "/planning-map.png"));

        // A request without aggregation nodes keeps the markings but clears the hazards.
        m_pView->OnShowLinks(std::make_shared<DrawLinksRequest>(), std::nullopt);
        QTRY_COMPARE(js("markers[2].iconName").toString(), QStringLiteral("grey"));
        QCOMPARE(js("markers[1].iconName").toString(), QStringLiteral("blue"));
        QTRY_COMPARE(js("document.querySelectorAll('.leaflet-overlay-pane img').length").toInt(), 0);

        // Links survive a reload; until the page is back the host draws nothing.
        CVXDrawLinkArray links;
        links.Add({50.0, 8.0, 50.008, 8.0, "#00ff00", 3.0, 3.0});
        m_pView->StoreLinks(links, computeLinkBounds(&network()));
        // Picks the tile under the middle of the link, so it must have something to draw. In the
        // usual Web Mercator grid, longitude 8 at zoom 15 lies at 188 / 360 * 32768 = 17112.2,
        // giving tileX 17112.
        const auto p = CTileRenderer::ProjectToPixels(50.004, 8.0, 15);
        const int tileX = static_cast<int>(p.x / 256);
        const int tileY = static_cast<int>(p.y / 256);
        m_pView->ReloadMapPage();
        // Must follow the reload directly; no event loop runs in between, so the page cannot have
        // finished loading yet.
        QVERIFY(m_pView->RenderTile(tileX, tileY, 15).isEmpty());
        QVERIFY(waitForPage(*m_pView));
        QVERIFY(!m_pView->RenderTile(tileX, tileY, 15).isEmpty());
        QTRY_COMPARE(js("markers.length").toInt(), 3);
        // The view is set again because the reloaded page need not show the links' area.
        js("map.setView([50.004, 8.0], 15); 0");
        QTRY_VERIFY(js("document.querySelectorAll('.leaflet-overlay-pane img').length").toInt() > 0);
    }

    // Nodes on one latitude, on one longitude or two on one spot span a box without height or
    // width; the page still gets tiles with their links. A single node has nothing to draw.
    void degenerateLayoutsDrawTheirLinks_data()
    {
        QTest::addColumn<QList<QPointF>>("positions");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("one latitude") << QList<QPointF>{{50.0, 8.0}, {50.0, 8.003}, {50.0, 8.006}} << true;
        QTest::newRow("one longitude") << QList<QPointF>{{50.0, 8.0}, {50.003, 8.0}, {50.006, 8.0}} << true;
        // Here the pairs give one link of zero length and two that lie on top of each other.
        QTest::newRow("two on one spot") << QList<QPointF>{{50.0, 8.0}, {50.0, 8.0}, {50.0, 8.006}} << true;
        QTest::newRow("one node") << QList<QPointF>{{50.0, 8.0}} << false;
    }

    void degenerateLayoutsDrawTheirLinks()
    {
        QFETCH(QList<QPointF>, positions);
        QFETCH(bool, drawn);
        startOver();
        // Links of an earlier row must not supply the tiles counted for this one.
        m_pView->ClearLinks();
        place(positions);
        js("map.setView([50.002, 8.002], 15); 0");
        auto request = std::make_shared<DrawLinksRequest>();
        // Links every pair once: three positions give three links, a single one gives none.
        for (qsizetype i = 0; i < positions.size(); ++i)
            for (qsizetype j = i + 1; j < positions.size(); ++j)
                request->links->Add({positions[i].x(), positions[i].y(), positions[j].x(), positions[j].y(),
                                     "#00ff00", 1.0, 3.0});
        m_pView->OnShowLinks(request, computeLinkBounds(&network()));
        const QString tiles = QStringLiteral("document.querySelectorAll('.leaflet-overlay-pane "
                                             "img[src^=\"data:image/png;base64,\"]').length");
        if (drawn) {
            QTRY_VERIFY(js(tiles).toInt() > 0);
        } else {
            // Polling would succeed at once on zero, so the page first gets time to draw a tile it
            // should not.
            letPageRun(500);
            QCOMPARE(js(tiles).toInt(), 0);
        }
    }

    void overlayTilesAreNormalised()
    {
        // Zoom 2 has rows 0 to 3. Rows -1 and 4 lie beyond the poles' edge of the map and give no
        // value.
        QCOMPARE(js("normaliseTileCoord(0, -1, 2)"), QVariant());
        QCOMPARE(js("normaliseTileCoord(0, 4, 2)"), QVariant());
        const QString tile = js("var t = linkLayer.createTile({ x: -1, y: 1, z: 2 }, function () {});"
                                " [t.id, t.dataset.x, t.dataset.y, t.dataset.zoom].join(' ')")
                                 .toString();
        // Columns wrap around the globe, so x -1 becomes 3 of 0 to 3. The id keeps the raw column
        // while the dataset carries the wrapped one.
        QCOMPARE(tile, QStringLiteral("x_-1_y_1_zoom_2 3 1 2"));
        QCOMPARE(
            js("linkLayer.createTile({ x: 0, y: 5, z: 2 }, function () {}).dataset.x === undefined").toBool(),
            true);
    }

    void nodeNamesAreShownAsText()
    {
        startOver();
        place({{50.0, 8.0}});
        // Parsed as HTML, this name would create an image whose failed load sets window.injected;
        // the last check of this slot reads that flag.
        const std::string name = "<img src=x onerror=\"window.injected=1\">";
        network().node(0)->setName(name);
        // Removing the markers leaves the nodes in the model, so SyncMarkers() builds the marker
        // anew with the changed name.
        m_pView->deleteAllMarkers();
        m_pView->SyncMarkers();
        QTRY_COMPARE(js("markers.length").toInt(), 1);
        QCOMPARE(js("markers[0].getElement().title").toString(), QString::fromStdString(name));
        js("openInfoWindow(markers[0]); 0");
        QTRY_VERIFY(js("document.querySelector('.info-window') !== null").toBool());
        QCOMPARE(js("document.querySelector('.info-window div').textContent").toString(),
                 "Name:" + QString::fromStdString(name));
        QCOMPARE(js("document.querySelectorAll('.leaflet-popup-content img').length").toInt(), 0);
        // A rename through the document must reach the existing marker without a rebuild. The
        // closing tag would end a script block if the name were pasted into one unescaped.
        m_Doc.SetNodeName(*network().node(0), "</script><b>x</b>");
        QTRY_COMPARE(js("markers[0].options.title").toString(), QStringLiteral("</script><b>x</b>"));
        QCOMPARE(js("window.injected === undefined").toBool(), true);
    }

    // Destroys the view while the document it was given still exists.
    void cleanupTestCase() { m_pView.reset(); }
};

QTEST_MAIN(MapLinksTest)
#include "maplinks_test.moc"
