// A planner's session in the real window with the real planning page: the sample project opened
// from the command line and from the menu, a marker clicked, dragged and placed, undo and redo,
// a save, a simulation with its results stepped and saved, the results loaded in the analysis
// pane, a DI-file, a language switch, F5 and New. After every step the page's own markers are
// read back and compared with the document's nodes: marker k must be node k, by title and place.
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <mutex>

#include "../map/maptestsupport.h"
#include "analysis/dilinks.h"
#include "engine/run/runsession.h"
#include "map/mapexternal.h"
#include "markeralignment.h"
#include "model/projectfile.h"
#include "model/worldposition.h"
#include "samplewindow.h"
#include "strings/stringids.h"
#include "ui/analysis/resultsbar.h"
#include "ui/app/uitext.h"
#include "ui/configuration/networksbar.h"
#include "ui/configuration/networkstree.h"
#include "ui/editing/edithistory.h"
#include "ui/frame/filecommands.h"
#include "ui/frame/mainframe.h"
#include "ui/frame/veloraapp.h"
#include "ui/simulation/runcontroller.h"
#include "ui/simulation/simulationbar.h"
#include "ui/widgets/resultslist.h"
#include "uitestenv.h"

class AcceptanceTest : public QObject, protected CSampleWindow {
    Q_OBJECT

    CNetwork* shown() const { return doc().existingCurrentNetwork(); }

    // The page's markers against the shown network's nodes once they settled, named by `step`.
    QString alignment(const char* step)
    {
        const QString problem = settledMisalignment(planning(), shown());
        return problem.isEmpty() ? QString()
                                 : QStringLiteral("after %1: %2").arg(QLatin1String(step), problem);
    }
    bool waitForNodes(int count)
    {
        return waitUntil([&] { return shown() && shown()->nodeCount() == count; }, 10000);
    }
    // The nodes of the saved project, read back by the core.
    int savedNodeCount(const QString& path)
    {
        CVeloraDoc saved;
        OnOpenDocument(saved, path.toStdString());
        return saved.existingCurrentNetwork() ? saved.existingCurrentNetwork()->nodeCount() : -1;
    }

private slots:
    void initTestCase() { openSampleWindow(); }

    void cleanupTestCase() { closeSampleWindow(); }

    void plannersSession()
    {
        // Opened from the command line: one marker per node, and nothing changed yet.
        QVERIFY(waitForNodes(24));
        QVERIFY(waitForPage(planning()));
        QCOMPARE(alignment("the command-line open"), QString());
        QVERIFY(!doc().IsModified());

        prompts::setNextFileName(kSampleProject);
        frame().action("FILE_OPEN")->trigger();
        QVERIFY(waitForNodes(24));
        QCOMPARE(alignment("File > Open"), QString());
        QVERIFY(!doc().IsModified());
        CNetwork* network = shown();

        // A click on marker 3 selects node 3, and its info window names it.
        const QString third = QString::fromStdString(network->node(3)->name());
        js("markers[3].fire('click'); 0");
        auto* nodeName = frame().networksBar()->findChild<QLineEdit*>("nodeName");
        QTRY_COMPARE(nodeName->text(), third);
        QCOMPARE(CNetworksTree::nodeOf(frame().networksBar()->tree()->currentItem()), network->node(3));
        QTRY_COMPARE(
            js("var d = document.querySelector('.info-window div'); d ? d.textContent : ''").toString(),
            "Name:" + third);

        // A drag moves that node alone, as one step.
        const double lat5 = network->node(5)->latitude();
        const double lng5 = network->node(5)->longitude();
        js(QStringLiteral(
               "var m = markers[5]; m.fire('dragstart'); m.setLatLng([%1, %2]); m.fire('dragend'); 0")
               .arg(lat5 + 0.0004, 0, 'g', 17)
               .arg(lng5, 0, 'g', 17));
        QVERIFY(waitUntil([&] { return network->node(5)->latitude() != lat5; }, 5000));
        QCOMPARE(alignment("a drag"), QString());
        QCOMPARE(network->nodeCount(), 24);
        QCOMPARE(frame().editHistory().stack().count(), 1);

        // A double click amid the others places node 24.
        double lat = 0.0;
        double lng = 0.0;
        for (const auto& node : network->nodes()) {
            lat += node->latitude() / 24;
            lng += node->longitude() / 24;
        }
        js(QStringLiteral("map.fire('dblclick', { latlng: L.latLng(%1, %2) }); 0")
               .arg(lat, 0, 'g', 17)
               .arg(lng, 0, 'g', 17));
        QVERIFY(waitForNodes(25));
        QCOMPARE(alignment("a placement"), QString());

        QAction* undo = frame().editHistory().undoAction();
        QAction* redo = frame().editHistory().redoAction();
        undo->trigger();
        QCOMPARE(network->nodeCount(), 24);
        QCOMPARE(alignment("undo of the placement"), QString());
        undo->trigger();
        QCOMPARE(network->node(5)->latitude(), lat5);
        QCOMPARE(alignment("undo of the drag"), QString());
        redo->trigger();
        redo->trigger();
        QCOMPARE(network->nodeCount(), 25);
        QCOMPARE(alignment("redo"), QString());

        const QString project = m_Dir.filePath("session.rfp");
        prompts::setNextFileName(project);
        frame().action("FILE_SAVE_AS")->trigger();
        QCOMPARE(savedNodeCount(project), 25);

        // A run: while it goes, neither the page nor the panes change the network. It is held at
        // its turn meanwhile, so that it is still going whatever the speed of the engine.
        frame().activateCategory(CMainFrame::Category::Simulation);
        {
            const CRunTurn hold;
            frame().simulationBar()->OnStart();
            QVERIFY(waitUntil([&] { return frame().runController().simulationRunning(); }, 5000));
            QVERIFY(!frame().networksBar()->isEnabled());
            QVariantList points = js("worldPoints()").toList();
            points << points.last();
            planning().external()->setpoints(points);
            js("map.fire('dblclick', { latlng: L.latLng(markers[0].getLatLng().lat + 0.001,"
               " markers[0].getLatLng().lng) }); 0");
            QCOMPARE(alignment("edits during the run"), QString());
            QCOMPARE(network->nodeCount(), 25);
        }
        QVERIFY(waitUntil([&] { return !frame().runController().isBusy(); }, 30000));
        QVERIFY(frame().activeCategory() != CMainFrame::Category::Warning);
        QTRY_VERIFY(frame().simulationBar()->list()->topLevelItemCount() > 0);
        QCOMPARE(network->nodeCount(), 25);
        QCOMPARE(alignment("the run"), QString());
        QVERIFY(frame().networksBar()->isEnabled());

        frame().simulationBar()->OnNext();
        QCOMPARE(alignment("the next result"), QString());
        frame().simulationBar()->OnNext();
        QCOMPARE(alignment("another result"), QString());
        const QString results = m_Dir.filePath("session.rfr");
        prompts::setNextFileName(results);
        frame().simulationBar()->OnSaveResults();
        frame().activateCategory(CMainFrame::Category::Configuration);
        QCOMPARE(alignment("back to planning"), QString());

        // The results in the analysis pane: both maps show the network they bring.
        frame().activateCategory(CMainFrame::Category::Analysis);
        prompts::setNextAnswer(QMessageBox::No);
        prompts::setNextFileName(results);
        frame().resultsBar()->LoadResults();
        QVERIFY(frame().analysisMap());
        QVERIFY(waitForPage(*frame().analysisMap()));
        QVERIFY(shown() != network);
        network = shown();
        QCOMPARE(network->nodeCount(), 25);
        QCOMPARE(alignment("results loaded in the analysis pane"), QString());
        const QString analysis =
            settledMisalignment(*frame().analysisMap(), frame().analysisMap()->attachedNetwork().get());
        QVERIFY2(analysis.isEmpty(), qPrintable(analysis));
        QVERIFY(frame().resultsBar()->list()->topLevelItemCount() > 0);

        prompts::setNextFileName(kSampleDIFile);
        frame().resultsBar()->OnDIFile(DIMode::Routes);
        QCOMPARE(alignment("a DI-file"), QString());

        // A page loaded afresh shows the markers once: after a language switch and after F5.
        CVeloraApp::instance()->SetLanguage(QStringLiteral("deu"));
        QVERIFY(waitUntil([&] { return !planning().pageLoaded(); }, 5000) || planning().pageLoaded());
        QVERIFY(waitForPage(planning()));
        QCOMPARE(alignment("the switch to German"), QString());
        frame().activateCategory(CMainFrame::Category::Configuration);
        frame().action("MYID_WEB_REFRESH")->trigger();
        QVERIFY(waitUntil([&] { return !planning().pageLoaded(); }, 5000));
        QVERIFY(waitForPage(planning()));
        QCOMPARE(alignment("F5"), QString());
        CVeloraApp::instance()->SetLanguage(QStringLiteral("eng"));
        QVERIFY(waitForPage(planning()));
        letPageRun(200);
        QVERIFY(waitForPage(planning()));

        // New: no markers, and nothing of the old project in the pane.
        prompts::setNextAnswer(QMessageBox::No);
        frame().action("FILE_NEW")->trigger();
        QCOMPARE(alignment("New"), QString());
        QCOMPARE(settledMisalignment(planning(), nullptr), QString());
        QCOMPARE(frame().networksBar()->findChild<QLabel*>("title")->text(), uiText(IDS_STATIC_NETWORK));
        QCOMPARE(nodeName->text(), QString());
        QCOMPARE(frame().networksBar()->findChild<QLineEdit*>("networkName")->text(), QString());

        // A results file opened through File > Open is the file's content, not an edit.
        prompts::setNextFileName(results);
        frame().action("FILE_OPEN")->trigger();
        QVERIFY(waitForNodes(25));
        QCOMPARE(alignment("File > Open of the results"), QString());
        QVERIFY(!doc().IsModified());
    }

    // The town and one node two kilometres to its north-east, opened at the window sizes planners
    // use and then resized to the other before the map was touched: every marker's icon lies whole
    // in the part of the map that is in view.
    void everyNodeIsInViewWhenAProjectOpens()
    {
        QVERIFY(waitForPage(planning()));
        CVeloraDoc stored;
        OnOpenDocument(stored, kSampleProject.toStdString());
        CNetwork& town = *stored.GetCurrentNetwork();
        const WorldPosition far = worldPositionOf(48.4160, 11.7670);
        stored.AddNode(town, town.nodeCount(), 48.4160, 11.7670, far.x, far.y);
        const QString project = m_Dir.filePath("outlier.rfp");
        OnSaveDocument(stored, project.toStdString());

        const QList<QSize> sizes{{1280, 860}, {1366, 768}};
        for (const QSize& size : sizes) {
            frame().resize(size);
            prompts::setNextFileName(project);
            frame().action("FILE_OPEN")->trigger();
            QVERIFY(waitForNodes(25));
            QCOMPARE(alignment("opening a project with a far node"), QString());
            const QSize other = sizes[size == sizes[0] ? 1 : 0];
            for (const QSize& shown : {size, other}) {
                frame().resize(shown);
                letPageRun(300);
                const QString problem = markersOutOfView(planning());
                QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("opened at %1x%2, shown at %3x%4: %5")
                                                           .arg(size.width())
                                                           .arg(size.height())
                                                           .arg(shown.width())
                                                           .arg(shown.height())
                                                           .arg(problem)));
            }
        }
        frame().resize(sizes[0]);
    }

    void projectWithEmptySlotsIsShownButNotSimulated()
    {
        CVeloraDoc stored;
        OnOpenDocument(stored, kSampleProject.toStdString());
        stored.GetCurrentNetwork()->clearEntry(1);
        stored.GetCurrentNetwork()->clearEntry(5);
        const QString project = m_Dir.filePath("slots.rfp");
        OnSaveDocument(stored, project.toStdString());
        prompts::setNextFileName(project);
        frame().action("FILE_OPEN")->trigger();
        QVERIFY(waitForNodes(24));
        QCOMPARE(shown()->presentNodeCount(), 22);
        QCOMPARE(alignment("opening a project with empty slots"), QString());
        // The view fits the town's nodes, not the places at 0/0 that the empty slots hold.
        QTRY_VERIFY2(js("map.getZoom()").toInt() >= 12, qPrintable(js("map.getZoom()").toString()));

        // A drag sends every marker back: the empty slots' markers make no nodes.
        planning().external()->setpoints(js("worldPoints()"));
        QCOMPARE(shown()->nodeCount(), 24);
        QCOMPARE(shown()->presentNodeCount(), 22);
        QVERIFY(!doc().IsModified());

        // The run is refused before it starts, and nothing changes.
        frame().activateCategory(CMainFrame::Category::Simulation);
        prompts::clearShownTexts();
        frame().simulationBar()->OnStart();
        QCOMPARE(prompts::shownTexts(), QStringList{uiText(IDS_EMPTYNODESLOTS)});
        QVERIFY(!frame().runController().isBusy());
        QVERIFY(!frame().runController().simulationRunning());
        QVERIFY(!doc().IsModified());
        QCOMPARE(shown()->presentNodeCount(), 22);
        QCOMPARE(alignment("the refused run"), QString());
    }
};

int main(int argc, char** argv)
{
    initUiTestEnvironment();
    QApplication app(argc, argv);
    AcceptanceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "acceptance_test.moc"
