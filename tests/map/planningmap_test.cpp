/*
 * Drives the planning map page from both ends and checks that the page's markers, the document's
 * nodes and the tree agree by index. A test acts on the page, with scripts that click or fire map
 * events, or on the host, through the document and the view, and then looks at the other end. The
 * page answers in its own time, so its state is polled with the QTRY macros, or given a while with
 * letPageRun where the point is that nothing happens. The slots share one view and one tree, so
 * tests that place nodes begin with startOver, and changed view sizes are put back.
 */
#include <QtTest>
#include <memory>
#include <set>

#include "engine/run/runsession.h"
#include "map/mapexternal.h"
#include "map/mapnodetree.h"
#include "map/mapview.h"
#include "map/markerlooks.h"
#include "maptestsupport.h"
#include "model/network.h"
#include "model/veloradoc.h"

namespace {

// Records the tree calls the map makes and hands out item handles.
class RecordingTree : public CMapNodeTree {
public:
    void AddNetworkItem(CNetwork& network) override
    {
        // The insert succeeds for the first call with an address, so asking again for an item of
        // the same network leaves the count as it is. Networks and nodes share the one set, which
        // works because it holds plain addresses.
        if (withItems.insert(&network).second)
            ++networkItems;
    }
    void AddNodeItem(CNetworkNode& node) override
    {
        if (withItems.insert(&node).second)
            ++nodeItems;
    }
    void ExpandNetworkItem(CNetwork&) override {}
    void DeleteNodeItem(CNetworkNode&) override { ++deletedItems; }
    void SelectNodeItem(CNetworkNode& node) override { selected = &node; }
    void RefreshFields() override { ++refreshes; }

    int networkItems = 0;
    int nodeItems = 0;
    int deletedItems = 0;
    int refreshes = 0;
    CNetworkNode* selected = nullptr;
    std::set<const void*> withItems;
};

} // namespace

// The planning map page in a real browser with the real host object.
class PlanningMapTest : public PlanningPageFixture {
    Q_OBJECT

private:
    // Lives as long as the fixture and nothing here resets its counters. Exact counts in the tests
    // therefore rely on Qt Test running the slots in the order of their declaration.
    RecordingTree m_Tree;

private slots:
    void initTestCase()
    {
        // A failing check returns at once, and Qt Test then skips the other slots, so none of them
        // runs against a page that did not load.
        QVERIFY(loadPage());
        m_pView->setNodeTree(&m_Tree);
    }

    void pageLoadsFromResourcesAndReportsLoaded()
    {
        QCOMPARE(m_pView->url().scheme(), QStringLiteral("qrc"));
        QCOMPARE(CIEView::mapPageLoaded(), 1);
        QCOMPARE(js("bIsLoaded").toBool(), true);
        // The expected texts are looked up by LoadLocalizedString instead of being written out, so
        // the checks hold for whatever wording the string table has.
        QCOMPARE(js("document.querySelector('#legend .legend-title').textContent").toString(),
                 QString::fromStdString(LoadLocalizedString(IDS_LEGEND_TITLE)));
        QCOMPARE(js("$('#placeButton').text()").toString(),
                 QString::fromStdString(LoadLocalizedString(IDS_PLACENODE)));
        // Without a tile service the map still works and says why the background is plain.
        QTRY_COMPARE(js("document.getElementById('noticeArea').textContent").toString(),
                     QString::fromStdString(LoadLocalizedString(IDS_NOINTERNET)));
    }

    // A view lower than the canvas's minimum scrolls; the legend stays whole in view.
    void legendStaysInViewOfALowView()
    {
        const QSize before = m_pView->size();
        for (const int height : {330, 700}) {
            m_pView->resize(760, height);
            QTRY_COMPARE(js("window.innerHeight").toInt(), height);
            for (const int scroll : {0, 100}) {
                // The trailing 0 is the value of the whole script. Without it the result would be
                // whatever the last statement returns, possibly a page object that has to be
                // converted for the host.
                js(QStringLiteral("window.scrollTo(0, %1); 0").arg(scroll));
                letPageRun(100);
                // The offline notice of these settings as well.
                for (const char* id : {"legend", "noticeArea"}) {
                    // getBoundingClientRect measures from the top of the visible window, not of
                    // the document, so the same limits hold at both scroll positions: at 330 high,
                    // a box from 250 to 331 would fail.
                    const QVariantList box =
                        js(QStringLiteral("var r = document.getElementById('%1').getBoundingClientRect(); "
                                          "[r.top, r.bottom]")
                               .arg(QLatin1String(id)))
                            .toList();
                    QVERIFY2(box.size() == 2 && box[0].toDouble() >= 0 && box[1].toDouble() <= height,
                             qPrintable(
                                 QStringLiteral("%1: %2 high, scrolled %3").arg(id).arg(height).arg(scroll)));
                }
            }
        }
        // Scroll position and size belong to the shared view, so the next slot must find them as
        // they were.
        js("window.scrollTo(0, 0); 0");
        m_pView->resize(before);
    }

    // The planner closes the notice; while it is shown, fitting keeps the markers out from under it.
    void offlineNoticeClosesAndStaysOutOfTheFit()
    {
        startOver();
        QTRY_COMPARE(js("document.getElementById('noticeArea').style.display").toString(),
                     QStringLiteral("block"));
        // Markers of the page's own, leaving the zoom rule of the first placed node to the tests after.
        js("var keep = changeZoom; changeZoom = false;"
           "replaceMarkers([{lat: 50.0, lng: 8.0}, {lat: 50.01, lng: 8.0}, {lat: 50.005, lng: 8.02}]);"
           "changeZoom = keep; 0");
        letPageRun(300);
        const double noticeTop =
            js("document.getElementById('noticeArea').getBoundingClientRect().top").toDouble();
        // Leaflet's container points count from the top of the map element, but the notice's
        // rectangle counts from the top of the window. Adding canvasTop brings both to one scale:
        // a marker at 300 in a map that begins at 40 lies at 340. Since y grows downwards, the
        // largest value is the lowest marker.
        const double canvasTop = js("map.getContainer().getBoundingClientRect().top").toDouble();
        const double lowest = js("Math.max.apply(null, markers.map(function (m) { return "
                                 "map.latLngToContainerPoint(m.getLatLng()).y; "
                                 "}))")
                                  .toDouble();
        QVERIFY2(canvasTop + lowest < noticeTop,
                 qPrintable(QStringLiteral("%1 %2").arg(lowest).arg(noticeTop)));
        QCOMPARE(js("document.getElementById('noticeClose').getAttribute('aria-label')").toString(),
                 QString::fromStdString(LoadLocalizedString(IDS_CLOSENOTICE)));
        js("document.getElementById('noticeClose').click(); 0");
        QCOMPARE(js("document.getElementById('noticeArea').style.display").toString(),
                 QStringLiteral("none"));
        // Further tiles that fail do not bring it back; a reload does.
        js("showOfflineNotice(); 0");
        QCOMPARE(js("document.getElementById('noticeArea').style.display").toString(),
                 QStringLiteral("none"));
    }

    void placingTheFirstMarkerCreatesNodeZero()
    {
        startOver();
        place({{50.1109, 8.6821}});
        const CNetworkNode* node = network().node(0);
        QCOMPARE(QString::fromStdString(node->name()), QStringLiteral("Node_#0"));
        QCOMPARE(node->serialNumber(), 1);
        QCOMPARE(node->latitude(), 50.1109);
        QCOMPARE(node->longitude(), 8.6821);
        // The world is 256 units wide with longitude 0 at 128, so 8.6821 degrees add about 6.1739
        // and give 134.1739. The tolerance leaves room for rounding in the last digits.
        QVERIFY(std::abs(node->worldX() - (128.0 + 8.6821 * 256.0 / 360.0)) < 1e-9);
        QVERIFY(m_Doc.IsModified());
        // Exactly one network item and one node item, which also needs that no slot before this
        // one has put a node into the tree.
        QCOMPARE(m_Tree.networkItems, 1);
        QCOMPARE(m_Tree.nodeItems, 1);
        // The node itself could be read straight after place(), but its name travels back to the
        // page separately, so the title is polled.
        QTRY_COMPARE(js("markers[0].options.title").toString(), QStringLiteral("Node_#0"));
        // A screen reader finds the marker as a button named by its node and what it is, and
        // nothing of the hidden delete question.
        QTRY_COMPARE(js("markers[0].getElement().getAttribute('aria-label')").toString(),
                     QStringLiteral("Node_#0, ")
                         + QString::fromStdString(LoadLocalizedString(IDS_MARKER_NODE)));
        QCOMPARE(js("markers[0].getElement().getAttribute('role')").toString(), QStringLiteral("button"));
        QCOMPARE(js("getComputedStyle(document.getElementById('deleteDialog')).display").toString(),
                 QStringLiteral("none"));
        // The first placed node moves the map to zoom 20. This is the rule that the notice test
        // keeps intact by saving and restoring changeZoom around its own markers.
        QCOMPARE(js("map.getZoom()").toInt(), 20);
        // Later placements keep the zoom.
        js("map.setZoom(15); 0");
        place({{50.1115, 8.6830}});
        QCOMPARE(js("map.getZoom()").toInt(), 15);
        QCOMPARE(network().node(1)->serialNumber(), 2);
    }

    void draggingChangesOnlyThatNode()
    {
        startOver();
        place({{50.0, 8.0}, {50.001, 8.001}, {50.002, 8.002}});
        // Placing the nodes has marked the document as modified. The flag is cleared so that the
        // next check sees the effect of sendPoints alone.
        m_Doc.SetModifiedFlag(false);
        // The same positions again change nothing.
        js("sendPoints(); 0");
        letPageRun(200);
        QVERIFY(!m_Doc.IsModified());

        // setLatLng moves the marker without any drag events, so dragend is fired by hand to make
        // the page report the new position as it would after a real drag.
        js("markers[1].setLatLng([50.005, 8.007]); markers[1].fire('dragend'); 0");
        QTRY_COMPARE(network().node(1)->latitude(), 50.005);
        QCOMPARE(network().node(1)->longitude(), 8.007);
        QCOMPARE(network().node(0)->latitude(), 50.0);
        QCOMPARE(network().node(2)->latitude(), 50.002);
        QVERIFY(m_Doc.IsModified());
    }

    void deletingMarkerOneOfThreeKeepsListsAligned()
    {
        startOver();
        place({{50.0, 8.0}, {50.001, 8.001}, {50.002, 8.002}});
        // Copied before the deletion, because the node at index 2 moves down to index 1. Its name
        // is then expected there in the network, in the host object's answer to the page and, by
        // its latitude, in the marker list.
        const std::string lastName = network().node(2)->name();
        js("openDeleteDialog(markers[1]); $('.ui-dialog-buttonpane button').first().click(); 0");
        QTRY_COMPARE(js("markers.length").toInt(), 2);
        QCOMPARE(network().nodeCount(), 2);
        QCOMPARE(network().node(1)->name(), lastName);
        QCOMPARE(m_pView->external()->getrfnodename(1), QString::fromStdString(lastName));
        QCOMPARE(js("markers[1].getLatLng().lat").toDouble(), 50.002);
        // The count runs from the start of the fixture, so 1 also requires that startOver, called
        // with nodes present in earlier slots, reports no deletions to the tree.
        QCOMPARE(m_Tree.deletedItems, 1);

        // "No" deletes nothing, and an index the host refuses leaves the marker in place.
        js("openDeleteDialog(markers[0]); $('.ui-dialog-buttonpane button').last().click(); 0");
        letPageRun(200);
        QCOMPARE(network().nodeCount(), 2);
        // Two nodes are left, so 0 and 1 are the valid indices and 5 has to be refused with false.
        QVERIFY(!m_pView->external()->deleterfnode(5));
        QCOMPARE(network().nodeCount(), 2);
    }

    void contextMenuToggleFlipsTheIcon()
    {
        startOver();
        place({{50.0, 8.0}});
        // The same script runs twice: the first click turns aggregation on and the icon blue, the
        // second turns it off and the icon grey. It goes through the menu's own button, so the
        // page's handler is tested too.
        const QString toggle = QStringLiteral("contextMenu.show(markers[0].getLatLng(), markers[0]); "
                                              "document.getElementById('menuToggle').click(); 0");
        js(toggle);
        QTRY_COMPARE(js("markers[0].iconName").toString(), QStringLiteral("blue"));
        QVERIFY(network().node(0)->aggregation());
        QCOMPARE(m_Tree.selected, network().node(0));
        // The toggle done, the menu closes.
        QTRY_VERIFY(!js("contextMenu.isVisible()").toBool());
        js(toggle);
        QTRY_COMPARE(js("markers[0].iconName").toString(), QStringLiteral("grey"));
        QVERIFY(!network().node(0)->aggregation());
    }

    // An edit reaches the page as the change alone: the other markers keep their elements, and
    // what the host marked on the page (weak nodes) goes as a full list would take it.
    void editsSendOnlyWhatChanged()
    {
        startOver();
        place({{50.0, 8.0}, {50.001, 8.001}, {50.002, 8.002}, {50.003, 8.003}});
        // All four titles must have arrived before the elements are tagged below. An update still
        // on its way could otherwise be mistaken for an effect of the edits.
        QTRY_COMPARE(js("markers.map(function (m) { return m.options.title; }).join(' ')").toString(),
                     QStringLiteral("Node_#0 Node_#1 Node_#2 Node_#3"));
        m_pView->setHazard(0, true);
        // The tag is a property on the DOM element, not on the marker object, so an element that
        // is built anew comes without it. Joining an undefined tag yields an empty string: if
        // marker 2 were rebuilt, the list would read "0 1  3".
        js("markers.forEach(function (m, k) { m.getElement().keptAs = k; }); 0");
        const QString kept =
            QStringLiteral("markers.map(function (m) { return m.getElement().keptAs; }).join(' ')");

        m_Doc.SetNodeAggregation(*network().node(2), true);
        QTRY_COMPARE(js("markers[2].iconName").toString(), QStringLiteral("blue"));
        // Marker 0 was given to setHazard and node 2 was edited, yet marker 0 is expected to look
        // like any plain node afterwards, on the element it had before.
        QCOMPARE(js("markers[0].iconName").toString(), QStringLiteral("grey"));
        QCOMPARE(js(kept).toString(), QStringLiteral("0 1 2 3"));

        // Removing node 1 leaves the elements tagged 0, 2 and 3, so index 2 now means the former
        // fourth marker.
        m_Doc.RemoveNode(network(), 1);
        QTRY_COMPARE(js("markers.length").toInt(), 3);
        QCOMPARE(js(kept).toString(), QStringLiteral("0 2 3"));
        QCOMPARE(js("markers[1].getLatLng().lat").toDouble(), 50.002);

        // This change starts on the page and the host's answer comes back to it. The pause lets
        // that answer arrive, so a second flip or a rebuilt element would show in the checks that
        // follow.
        js("toggleNodeType(markers[2]); 0");
        QTRY_VERIFY(network().node(2)->aggregation());
        letPageRun(100);
        QCOMPARE(js("markers[2].iconName").toString(), QStringLiteral("blue"));
        QCOMPARE(js(kept).toString(), QStringLiteral("0 2 3"));
    }

    void markerChangesTouchOnlyTheDifference_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<QString>("changes"); // updated indices | splice at, removed, inserted
        QTest::newRow("nothing") << "abc"
                                 << "abc"
                                 << "|3 0 0";
        // The splice position is where the compared stretch ends, not the end of the list: "ab"
        // and "d" match at the two ends, index 2 is updated, and the empty splice stands at 3.
        QTest::newRow("one changed") << "abcd"
                                     << "abXd"
                                     << "2|3 0 0";
        // With equal lengths nothing is spliced, and the unchanged letters between the two
        // differences are not listed.
        QTest::newRow("two apart") << "abcde"
                                   << "XbcdY"
                                   << "0 4|5 0 0";
        QTest::newRow("one removed") << "abcd"
                                     << "acd"
                                     << "|1 1 0";
        QTest::newRow("appended") << "ab"
                                  << "abc"
                                  << "|2 0 1";
        QTest::newRow("all gone") << "abc"
                                  << ""
                                  << "|0 3 0";
        // Between the common "a" and "de", "bc" has to become "X": index 1 is updated and the
        // surplus letter at 2 removed. Updated indices lie before the splice in these rows, so
        // they mean the same before and after it.
        QTest::newRow("removed and changed") << "abcde"
                                             << "aXde"
                                             << "1|2 1 0";
        // The common start "a" and the common end "ab" would overlap in the shorter list. A letter
        // may count for one end only, which leaves exactly one removal at 1.
        QTest::newRow("same letters twice") << "aab"
                                            << "ab"
                                            << "|1 1 0";
    }

    void markerChangesTouchOnlyTheDifference()
    {
        QFETCH(QString, shown);
        QFETCH(QString, wanted);
        // One letter stands for one marker. Only the title is set and the other fields keep their
        // defaults, so two looks are equal exactly when their letters are.
        const auto looks = [](const QString& letters) {
            std::vector<MarkerLook> list;
            for (const QChar c : letters) {
                MarkerLook look;
                look.title = c;
                list.push_back(look);
            }
            return list;
        };
        const MarkerChanges changes = markerChanges(looks(shown), looks(wanted));
        QStringList updated;
        for (const int index : changes.updated)
            updated << QString::number(index);
        QTEST(updated.join(' ')
                  + QStringLiteral("|%1 %2 %3")
                        .arg(changes.spliceAt)
                        .arg(changes.removed)
                        .arg(changes.inserted),
              "changes");
    }

    void noPlacementWhileBusyOrRunning()
    {
        startOver();
        place({{50.0, 8.0}});
        m_pView->OnSetBusy();
        QVERIFY(!m_pView->external()->allowuserinteraction());
        js("map.fire('dblclick', { latlng: L.latLng(50.01, 8.01) }); 0");
        // The busy state ends before the session starts, so the second half shows that a run alone
        // blocks placement.
        m_pView->OnRemoveBusy();
        auto session = std::make_shared<CRunSession>();
        m_pView->setRunSession(session);
        {
            // The run flag holds until the closing brace. The pause is inside the braces so that
            // the double click is dealt with while the run is still on.
            const CRunFlagScope running(*session);
            QVERIFY(!m_pView->external()->allowuserinteraction());
            js("map.fire('dblclick', { latlng: L.latLng(50.02, 8.02) }); 0");
            letPageRun(300);
        }
        QCOMPARE(js("markers.length").toInt(), 1);
        QCOMPARE(network().nodeCount(), 1);
        QVERIFY(m_pView->external()->allowuserinteraction());
        // The same event now places a node, which proves that the two earlier clicks were refused
        // and not merely without effect.
        js("map.fire('dblclick', { latlng: L.latLng(50.03, 8.03) }); 0");
        QTRY_COMPARE(network().nodeCount(), 2);
    }

    // The host's markers are fitted into the part of the canvas in view, also where the view is
    // lower than the canvas's minimum; a resize fits them again until the planner moves the map.
    void hostsMarkersFitThePartInView()
    {
        const QSize before = m_pView->size();
        struct Case {
            int openedHigh;
            int shownHigh;
            bool plannerZooms;
        };
        // The first two cases fit at a fixed height, the third shrinks the view after the fit, and
        // the fourth does so after the planner has zoomed, where the map must be left alone.
        for (const Case& c :
             {Case{700, 700, false}, Case{330, 330, false}, Case{700, 330, false}, Case{700, 330, true}}) {
            const QString name =
                QStringLiteral("opened %1 high, shown %2 high").arg(c.openedHigh).arg(c.shownHigh);
            startOver();
            m_pView->resize(760, c.openedHigh);
            QTRY_COMPARE(js("window.innerHeight").toInt(), c.openedHigh);
            // A kilometre from north to south: more than fits 330 pixels at the zoom that fits 512.
            for (const double latitude : {50.0, 50.01})
                m_Doc.AddNode(network(), network().nodeCount(), latitude, 8.0, 128.0, 80.0);
            m_pView->SyncMarkers();
            QTRY_COMPARE(js("markers.length").toInt(), 2);
            letPageRun(100);
            // One level closer than the fit, so a later refit would show as a changed zoom.
            const int zoom = js("map.getZoom()").toInt() + 1;
            if (c.plannerZooms)
                js(QStringLiteral("map.setZoom(%1, { animate: false }); 0").arg(zoom));
            m_pView->resize(760, c.shownHigh);
            QTRY_COMPARE(js("window.innerHeight").toInt(), c.shownHigh);
            letPageRun(100);
            if (c.plannerZooms)
                QCOMPARE(js("map.getZoom()").toInt(), zoom);
            else
                QVERIFY2(markersOutOfView(*m_pView).isEmpty(),
                         qPrintable(name + ": " + markersOutOfView(*m_pView)));
        }
        m_pView->resize(before);
    }

    // A marker function that finds no markers makes the page start afresh; the host notices
    // and sends the markers again.
    void pageWithoutMarkersReloadsItself()
    {
        startOver();
        m_Doc.AddNode(network(), 0, 50.0, 8.0, 128.0, 80.0);
        QTRY_COMPARE(js("markers.length").toInt(), 1);
        js("markers = []; 0"); // the page lost its markers behind the host's back
        m_pView->setAggregationStatus(0, true);
        // The loss of the page is awaited first, because the old page still counts as loaded right
        // after the call and waitForPage could be content with it.
        QVERIFY(waitUntil([&] { return !m_pView->pageLoaded(); }, 5000));
        QVERIFY(waitForPage(*m_pView));
        QTRY_COMPARE(js("markers.length").toInt(), 1);
    }

    // m_Tree is a member of this class and is destroyed before anything the base fixture holds.
    // Resetting the view here ends its use of the tree pointer while the tree still exists.
    void cleanupTestCase() { m_pView.reset(); }
};

QTEST_MAIN(PlanningMapTest)
#include "planningmap_test.moc"
