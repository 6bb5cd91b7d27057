/*
 * Shows a three-node network in the analysis role of the map view and checks what the page and the
 * host do with it. One view is built in initTestCase() and shared by the slots, which Qt Test runs
 * in declaration order, so each slot depends on the network attached there and on markers that
 * earlier slots left alone. Page state is read by running scripts through js(), host state
 * directly from the view, the document and the counting shell.
 */
#include <QtTest>
#include <memory>

#include "map/mapexternal.h"
#include "map/mapshell.h"
#include "map/mapview.h"
#include "maptestsupport.h"
#include "model/network.h"
#include "model/veloradoc.h"

namespace {

class CountingShell : public CMapShell {
public:
    void RefreshAnalysisPane() override { ++refreshes; }
    int refreshes = 0;
};

std::shared_ptr<CNetwork> realNetwork()
{
    auto network = std::make_shared<CNetwork>();
    network->setName("Feld");
    for (int i = 0; i < 3; ++i) {
        auto node = std::make_unique<CNetworkNode>();
        // The hex escape ends at "t", which is no hex digit, so the byte is 0xE4. The title check
        // below expects it as a proper "ä" on the page.
        node->setName("Ger\xe4t " + std::to_string(i)); // model text is Windows-1252
        node->setLatitude(48.0 + 0.002 * i);
        node->setLongitude(11.0 + 0.003 * i);
        // Only node 0 aggregates, which is why marker 0 is expected to be blue.
        node->setAggregation(i == 0);
        // Must come before the move below, which leaves `node` null.
        node->setNetwork(network.get());
        network->appendNode(std::move(node));
    }
    return network;
}

} // namespace

// The analysis map shows a real network read-only: no placing, dragging or context menu.
class AnalysisMapTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_Settings;
    CVeloraDoc m_Doc;
    CountingShell m_Shell;
    std::unique_ptr<CIEView> m_pView;

    QVariant js(const QString& script) { return runJs(*m_pView, script); }

private slots:
    void initTestCase()
    {
        useOfflineMapSettings(m_Settings);
        m_pView = loadedMapView(CIEView::AnalysisMap, m_Doc, {800, 600});
        QVERIFY(m_pView->pageLoaded());
        // The network arrives after the first load, as from the analysis pane.
        m_pView->setShell(&m_Shell);
        m_pView->setAttachedNetwork(realNetwork());
        m_pView->SyncMarkers();
    }

    void showsTheAttachedNetworkReadOnly()
    {
        // Markers reach the page asynchronously, so this check polls; once it passes, the
        // following ones can read the page directly.
        QTRY_COMPARE(js("markers.length").toInt(), 3);
        QCOMPARE(m_Shell.refreshes, 1);
        QCOMPARE(js("markers[0].iconName").toString(), QStringLiteral("blue"));
        QCOMPARE(js("markers[1].options.draggable").toBool(), false);
        QCOMPARE(js("markers[2].getElement().title").toString(), QString::fromUtf8("Gerät 2"));
        QVERIFY(!m_pView->external()->allowuserinteraction());
        QCOMPARE(js("document.getElementById('panel').style.display").toString(), QStringLiteral("none"));
        QCOMPARE(js("contextMenu === null").toBool(), true);
        // The planning map's flag is its own.
        QCOMPARE(CIEView::mapPageLoaded(), 0);
    }

    void doubleClickAndSetpointsChangeNothing()
    {
        js("map.fire('dblclick', { latlng: L.latLng(48.01, 11.01) }); 0");
        // A change that must not happen cannot be polled for, so the page gets time to react
        // first.
        letPageRun(300);
        QCOMPARE(js("markers.length").toInt(), 3);
        // Calls the host directly, past the page, so the host itself has to ignore the points:
        // node 0 stays at 48.0 instead of moving to 1.0.
        m_pView->external()->setpoints(
            QVariantList{QVariantMap{{"lat", 1.0}, {"lng", 2.0}, {"x", 3.0}, {"y", 4.0}}});
        QCOMPARE(m_pView->attachedNetwork()->node(0)->latitude(), 48.0);
        QVERIFY(!m_Doc.networks() || m_Doc.GetCurrentNetwork()->nodeCount() == 0);
        QVERIFY(!m_Doc.IsModified());
    }

    // German gets its own page; every other language (French too) the English one.
    void languageChoosesThePage()
    {
        SetLanguage("deu");
        m_pView->ReloadMapPage();
        // waitForPage() returns at once while pageLoaded() is true, so ReloadMapPage() has to
        // clear that state before it returns.
        QVERIFY(waitForPage(*m_pView));
        QCOMPARE(m_pView->url().fileName(), QStringLiteral("206.html"));
        QCOMPARE(js("document.documentElement.lang").toString(), QStringLiteral("de"));
        QCOMPARE(js("$('#deleteDialog').attr('title')").toString(), QString::fromUtf8("Knoten L\u00f6schen"));
        QCOMPARE(js("document.body.dataset.toggleLabel").toString(), QStringLiteral("Knotentyp umschalten"));
        // No SyncMarkers() call here: the attached network must come back by itself after a
        // reload.
        QTRY_COMPARE(js("markers.length").toInt(), 3);

        SetLanguage("fra");
        m_pView->ReloadMapPage();
        QVERIFY(waitForPage(*m_pView));
        QCOMPARE(m_pView->url().fileName(), QStringLiteral("199.html"));
        QCOMPARE(js("document.body.dataset.toggleLabel").toString(), QStringLiteral("Toggle node type"));
        SetLanguage("eng");
    }

    void cleanupTestCase() { m_pView.reset(); }
};

QTEST_MAIN(AnalysisMapTest)
#include "analysismap_test.moc"
