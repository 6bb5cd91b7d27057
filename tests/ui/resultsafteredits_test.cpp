// The figures of a run after the planner has edited the network, in the real window with the real
// planning page: the results belong to the network they were computed on. Each edit that changes
// what a run reads (delete, drag, aggregation flag, mounting) makes them an earlier state's: the
// pane says so, the page shows neither their links nor their load nor their markings, stepping and
// "Show load" draw nothing, and "Save results" writes the network they were computed on. Every
// overlay also goes with the pane it belongs to, and the run's own change (the first node taken as
// aggregation node) is an edit step like any other.
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "../map/maptestsupport.h"
#include "engine/run/runsession.h"
#include "model/networkcopy.h"
#include "model/projectfile.h"
#include "model/worldposition.h"
#include "results/resultsfile.h"
#include "samplewindow.h"
#include "strings/stringids.h"
#include "ui/analysis/resultsbar.h"
#include "ui/app/uitext.h"
#include "ui/editing/edithistory.h"
#include "ui/editing/nodevaluestep.h"
#include "ui/editing/renamenodestep.h"
#include "ui/frame/mainframe.h"
#include "ui/frame/veloraapp.h"
#include "ui/simulation/chooseaggnode.h"
#include "ui/simulation/loadcontroller.h"
#include "ui/simulation/runcontroller.h"
#include "ui/simulation/simulationbar.h"
#include "ui/simulation/warningbar.h"
#include "ui/widgets/previewpane.h"
#include "ui/widgets/resultslist.h"
#include "uitestenv.h"

namespace {

enum class Edit { Delete, Drag, Aggregation, Mounting };

} // namespace

Q_DECLARE_METATYPE(Edit)

class ResultsAfterEditsTest : public QObject, protected CSampleWindow {
    Q_OBJECT

    CSimulationBar& bar() const { return *frame().simulationBar(); }
    CEditHistory& history() const { return frame().editHistory(); }
    CNetwork& shown() const { return *doc().existingCurrentNetwork(); }

    // What the page shows over its markers, read back from it.
    int loadDiscs() const { return js("loadLayer ? loadLayer.getLayers().length : 0").toInt(); }
    int linkTiles() const
    {
        return js("document.querySelectorAll('.leaflet-overlay-pane img[src^=\"data:image/png;base64,\"]')"
                  ".length")
            .toInt();
    }
    int storedLinks() const { return planning().tileRenderer().storedLinks().GetSize(); }
    // The markers marked as aggregation nodes that the project does not flag, or the reverse.
    QString markingsOffTheProject() const
    {
        QString off;
        for (int k = 0; k < shown().nodeCount(); ++k)
            if ((js(QStringLiteral("markers[%1].iconName").arg(k)).toString() == QLatin1String("blue"))
                != shown().node(k)->aggregation())
                off += QStringLiteral(" %1").arg(k);
        return off;
    }
    bool openProject(const QString& path)
    {
        prompts::setNextAnswer(QMessageBox::No);
        prompts::setNextFileName(path);
        frame().action("FILE_OPEN")->trigger();
        return waitUntil([&] { return doc().existingCurrentNetwork() && !planning().mapBusy(); }, 10000)
               && waitForPage(planning());
    }
    bool run()
    {
        frame().activateCategory(CMainFrame::Category::Simulation);
        bar().OnStart();
        return waitUntil(
            [&] { return !frame().runController().isBusy() && !frame().runController().simulationRunning(); },
            60000);
    }
    // The town run, its best result on the map and its load shown.
    void runAndShowLoad()
    {
        QVERIFY(openProject(kSampleProject));
        QVERIFY(run());
        QTRY_VERIFY(bar().list()->topLevelItemCount() > 0);
        QVERIFY(bar().resultsCurrent());
        QTRY_VERIFY(storedLinks() > 0);
        auto* showLoad = bar().findChild<QPushButton*>("showLoad");
        QTRY_VERIFY(showLoad->isEnabled()); // the command states follow the ended run
        showLoad->click();
        QTRY_VERIFY(loadDiscs() > 0);
    }

private slots:
    void initTestCase()
    {
        openSampleWindow();
        QVERIFY(waitUntil([&] { return doc().existingCurrentNetwork() != nullptr; }, 10000));
        QVERIFY(waitForPage(planning()));
    }

    void cleanupTestCase() { closeSampleWindow(); }

    void resultsOfAnEarlierStateAreDescribedNotDrawn_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::newRow("delete") << Edit::Delete;
        QTest::newRow("drag") << Edit::Drag;
        QTest::newRow("toggle aggregation") << Edit::Aggregation;
        QTest::newRow("change a mounting") << Edit::Mounting;
    }

    void resultsOfAnEarlierStateAreDescribedNotDrawn()
    {
        QFETCH(Edit, edit);
        runAndShowLoad();
        const std::unique_ptr<CNetwork> computed = copyNetwork(shown());

        CNetwork& network = shown();
        CNetworkNode& node = *network.node(3);
        switch (edit) {
        case Edit::Delete:
            history().DeleteNode(doc(), network, 0);
            break;
        case Edit::Drag:
            history().MoveNode(
                doc(), node, network,
                {node.latitude() + 0.001, node.longitude(), node.worldX(), node.worldY() - 111.0});
            break;
        case Edit::Aggregation:
            history().ToggleNodeType(doc(), node);
            break;
        case Edit::Mounting:
            history().push(new CNodeValueStep({doc()}, CNodeValueStep::Field::BuildingType, {&node},
                                              (node.buildingType() + 1) % 5));
            break;
        }
        QTRY_VERIFY(!bar().resultsCurrent());
        QTRY_VERIFY(bar().findChild<QLabel*>("resultsState")->isVisible());
        QTRY_COMPARE(loadDiscs(), 0);
        QTRY_COMPARE(storedLinks(), 0);
        QTRY_COMPARE(linkTiles(), 0);
        QTRY_COMPARE(markingsOffTheProject(), QString());

        // Stepping names the results and says whose they are; nothing reaches the map.
        bar().OnNext();
        QVERIFY(frame().outputPane()->renderedText().contains(uiText(IDS_RESULTS_EARLIERSTATE)));
        letPageRun(300);
        QCOMPARE(storedLinks(), 0);
        QCOMPARE(markingsOffTheProject(), QString());
        QVERIFY(!bar().findChild<QPushButton*>("showLoad")->isEnabled());
        frame().findChild<CLoadController*>("LoadController")->showLoad(0);
        letPageRun(300);
        QCOMPARE(loadDiscs(), 0);

        // Saved with the network they were computed on, and the planner is told.
        const QString path = m_Dir.filePath("earlier.rfr");
        prompts::clearShownTexts();
        prompts::setNextFileName(path);
        bar().OnSaveResults();
        QVERIFY(prompts::shownTexts().contains(uiText(IDS_RESULTS_SAVEDEARLIER)));
        const LoadedResults saved = loadResultsFile(path.toStdString());
        QVERIFY(sameRunInputs(*saved.network, *computed));
        QCOMPARE(saved.network->node(0)->name(), computed->node(0)->name());
        QVERIFY(!sameRunInputs(*saved.network, shown()));

        // Undone, the results are the network's own again.
        history().undo();
        QTRY_VERIFY(bar().resultsCurrent());
        QTRY_VERIFY(!bar().findChild<QLabel*>("resultsState")->isVisible());
    }

    void overlaysFollowTheDocumentAndThePane()
    {
        runAndShowLoad();
        // A change that no run reads keeps the result and works its load out again.
        history().push(new CRenameNodeStep({doc()}, *shown().node(1), "Renamed"));
        letPageRun(300);
        QVERIFY(bar().resultsCurrent());
        QTRY_VERIFY(loadDiscs() > 0);
        QVERIFY(storedLinks() > 0);
        // Network configuration is no place for the load.
        frame().activateCategory(CMainFrame::Category::Configuration);
        QTRY_COMPARE(loadDiscs(), 0);

        // The comparison with the plan goes with the analysis pane, and with an edit.
        frame().activateCategory(CMainFrame::Category::Analysis);
        prompts::setNextFileName(kSampleDIFile);
        frame().resultsBar()->OnCompareWithPlan();
        QTRY_VERIFY(storedLinks() > 0);
        frame().activateCategory(CMainFrame::Category::Simulation);
        QTRY_COMPARE(storedLinks(), 0);
        QTRY_COMPARE(linkTiles(), 0);
        frame().activateCategory(CMainFrame::Category::Analysis);
        prompts::setNextFileName(kSampleDIFile);
        frame().resultsBar()->OnCompareWithPlan();
        QTRY_VERIFY(storedLinks() > 0);
        CNetworkNode& node = *shown().node(2);
        history().MoveNode(doc(), node, shown(),
                           {node.latitude(), node.longitude() + 0.001, node.worldX() + 74.0, node.worldY()});
        QTRY_COMPARE(storedLinks(), 0);
        QTRY_COMPARE(markingsOffTheProject(), QString());
    }

    // "Take the first node" is an edit step made on the window's thread: the flag stays in the
    // project, the window counts it as a change, and undo takes it back.
    void theFirstNodeBecomesAnAggregationNodeAsAnEdit()
    {
        QVERIFY(openProject(kSampleProject));
        std::vector<CNetworkNode*> flagged;
        for (const auto& node : shown().nodes())
            if (node->aggregation())
                flagged.push_back(node.get());
        history().push(new CNodeValueStep({doc()}, CNodeValueStep::Field::Aggregation, flagged, 0));
        const int steps = history().stack().count();
        CChooseAggNode::setNextAnswer(AggNodeChoice::Ok);
        QVERIFY(run());
        QTRY_VERIFY(bar().list()->topLevelItemCount() > 0);
        QVERIFY(shown().node(0)->aggregation());
        QCOMPARE(history().stack().count(), steps + 1);
        QVERIFY(doc().IsModified());
        QVERIFY(bar().resultsCurrent());
        QTRY_COMPARE(js("markers[0].iconName").toString(), QStringLiteral("blue"));
        history().undo();
        QVERIFY(!shown().node(0)->aggregation());
        QTRY_VERIFY(!bar().resultsCurrent());
    }

    // Four nodes close together: every node has three good links, fewer than a robust layout needs.
    void theWarningExplainsTheVerdict()
    {
        CVeloraDoc stored;
        CNetwork& network = *stored.GetCurrentNetwork();
        for (int i = 0; i < 4; ++i) {
            const int row = i / 2;
            const int column = i % 2;
            const double lat = 48.40 + 0.0005 * row;
            const double lng = 11.74 + 0.0007 * column;
            const WorldPosition at = worldPositionOf(lat, lng);
            stored.AddNode(network, i, lat, lng, at.x, at.y);
        }
        network.node(0)->setAggregation(true);
        const QString project = m_Dir.filePath("square.rfp");
        OnSaveDocument(stored, project.toStdString());
        QVERIFY(openProject(project));
        frame().activateCategory(CMainFrame::Category::Simulation);
        bar().OnStart();
        QTRY_VERIFY(frame().activeCategory() == CMainFrame::Category::Warning);
        const QString text = frame().warningBar()->plainText();
        for (const QString& words :
             {QStringLiteral("Minimal cut found: 3 good links"),
              QStringLiteral("Robust means at least 5 good links"),
              QStringLiteral("Weak nodes, with fewer than 5 good links: Node_#0, Node_#1, "
                             "Node_#2, Node_#3.")})
            QVERIFY2(text.contains(words), qPrintable(text));
        QTRY_VERIFY(frame().outputPane()->renderedText().contains(QStringLiteral("Minimal cut found: 3")));
        QVERIFY(frame().outputPane()->renderedText().contains(QStringLiteral("Weak nodes")));
        frame().warningBar()->backToPlanning();
        QVERIFY(waitUntil([&] { return !frame().runController().isBusy(); }, 30000));
    }
};

int main(int argc, char** argv)
{
    initUiTestEnvironment();
    QApplication app(argc, argv);
    ResultsAfterEditsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "resultsafteredits_test.moc"
