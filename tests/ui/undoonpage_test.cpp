// Undo and redo against the real planning page: the page's own marker list must show node k as
// marker k after every step, whether the planner placed, dragged, deleted or toggled on the map.
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include "../map/maptestsupport.h"
#include "ui/configuration/networksbar.h"
#include "ui/editing/edithistory.h"
#include "ui/widgets/prompts.h"

class UndoOnPageTest : public PlanningPageFixture {
    Q_OBJECT

    std::unique_ptr<CEditHistory> m_pHistory;
    std::unique_ptr<CNetworksBar> m_pBar;

    // Marker k against node k: count, title, position and icon; the first mismatch, or nothing.
    QString misalignment()
    {
        const QString script = QStringLiteral(
            "JSON.stringify(markers.map(function (m) { return [m.options.title, m.getLatLng().lat,"
            " m.getLatLng().lng, m.iconName]; }))");
        const QJsonArray markers = QJsonDocument::fromJson(js(script).toString().toUtf8()).array();
        const CNetwork& shown = network();
        if (markers.size() != shown.nodeCount())
            return QStringLiteral("%1 markers for %2 nodes").arg(markers.size()).arg(shown.nodeCount());
        for (int k = 0; k < shown.nodeCount(); ++k) {
            const CNetworkNode* node = shown.node(k);
            const QJsonArray m = markers[k].toArray();
            if (m[0].toString() != QString::fromStdString(node->name()) || m[1].toDouble() != node->latitude()
                || m[2].toDouble() != node->longitude()
                || m[3].toString() != QLatin1String(node->aggregation() ? "blue" : "grey"))
                return QStringLiteral("marker %1 is %2, node %1 is %3")
                    .arg(k)
                    .arg(QString::fromUtf8(QJsonDocument(m).toJson(QJsonDocument::Compact)),
                         QString::fromStdString(node->name()));
        }
        return {};
    }
    // Page calls arrive in order; a round trip through the page waits for those before it.
    QString alignedAfterPageCalls()
    {
        js("0");
        return misalignment();
    }

private slots:
    void initTestCase()
    {
        prompts::setQuiet(true);
        QVERIFY(loadPage());
        m_pHistory = std::make_unique<CEditHistory>(m_Doc);
        m_pBar = std::make_unique<CNetworksBar>(m_Doc);
        m_pBar->setMapCalls(m_pView.get());
        m_pBar->setEditHistory(m_pHistory.get());
        m_pBar->OnInitialUpdate();
        m_pView->setNodeTree(m_pBar.get());
        m_pView->setEdits(m_pHistory.get());
    }

    void mixedGesturesOnThePageUndoAndRedoInStep()
    {
        startOver();
        place({{50.0, 8.0}, {50.001, 8.001}, {50.002, 8.002}});
        const auto record = [&] { QTRY_COMPARE(alignedAfterPageCalls(), QString()); };
        record();
        // Drag marker 1, delete marker 0, toggle the new marker 0, place one more, delete the middle.
        js("markers[1].setLatLng([50.005, 8.007]); markers[1].fire('dragend'); 0");
        QTRY_COMPARE(network().node(1)->latitude(), 50.005);
        record();
        js("openDeleteDialog(markers[0]); $('.ui-dialog-buttonpane button').first().click(); 0");
        QTRY_COMPARE(network().nodeCount(), 2);
        record();
        js("contextMenu.show(markers[0].getLatLng(), markers[0]); "
           "document.getElementById('menuToggle').click(); 0");
        QTRY_VERIFY(network().node(0)->aggregation());
        record();
        place({{50.003, 8.003}});
        record();
        js("openDeleteDialog(markers[1]); $('.ui-dialog-buttonpane button').first().click(); 0");
        QTRY_COMPARE(network().nodeCount(), 2);
        record();
        QCOMPARE(m_pHistory->stack().count(), 8); // three placements and five gestures

        while (m_pHistory->stack().canUndo()) {
            m_pHistory->undoAction()->trigger();
            QCOMPARE(alignedAfterPageCalls(), QString());
        }
        QCOMPARE(network().nodeCount(), 0);
        while (m_pHistory->stack().canRedo()) {
            m_pHistory->redoAction()->trigger();
            QCOMPARE(alignedAfterPageCalls(), QString());
        }
        QCOMPARE(network().nodeCount(), 2);
        QVERIFY(network().node(0)->aggregation());
        QCOMPARE(network().node(1)->latitude(), 50.003);
    }

    void cleanupTestCase()
    {
        m_pView->setEdits(nullptr);
        m_pView->setNodeTree(nullptr);
        m_pView.reset();
        m_pBar.reset();
        m_pHistory.reset();
    }
};

QTEST_MAIN(UndoOnPageTest)
#include "undoonpage_test.moc"
