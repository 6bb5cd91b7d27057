// One planning day end to end: markers placed through the map host, building types and
// aggregation flags set in the configuration pane, a simulation run, its results stepped, saved
// and loaded again in the analysis pane, metadata edited and exported; every file read back.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <numbers>

#include "engine/fast/fastengine.h"
#include "engine/parallel.h"
#include "engine/run/callbacknotifier.h"
#include "engine/run/runbody.h"
#include "engine/run/runsession.h"
#include "map/mapexternal.h"
#include "map/mapview.h"
#include "model/veloradoc.h"
#include "passthroughanalysismap.h"
#include "results/resultsfile.h"
#include "strings/localizedstring.h"
#include "ui/analysis/resultsbar.h"
#include "ui/configuration/networksbar.h"
#include "ui/configuration/networkstree.h"
#include "ui/metadata/gridview.h"
#include "ui/metadata/metadataexportaction.h"
#include "ui/metadata/metadataview.h"
#include "ui/simulation/simulationbar.h"
#include "ui/widgets/previewpane.h"
#include "ui/widgets/prompts.h"
#include "ui/widgets/resultslist.h"

namespace {

// A marker as the page reports it: position and its world coordinates at zoom 0.
QVariantMap marker(double lat, double lng)
{
    // The clamp keeps s away from 1 and -1, where the logarithm in y has no finite value. At
    // latitude 0 y is 128, the middle of the 256 wide world; at 47 s is about 0.731 and y about
    // 90, since y grows southwards. Longitude 8 gives x of about 133.7.
    const double s = std::clamp(std::sin(lat * std::numbers::pi / 180.0), -0.9999, 0.9999);
    return {{"lat", lat},
            {"lng", lng},
            {"x", 128.0 + lng * 256.0 / 360.0},
            {"y", 128.0 - 0.5 * std::log((1 + s) / (1 - s)) * 256.0 / (2 * std::numbers::pi)}};
}

} // namespace

// One long test instead of several, because each stage works on the document, selection or file
// left by the stage before.
class PlanningEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The texts compared further down are English, so the language has to be loaded first.
        QVERIFY(SetLanguage("eng").loaded);
        prompts::setQuiet(true);
    }

    void planningDay()
    {
        // Locals are destroyed in reverse order: the document outlives the panes built on it, and
        // the directory goes last, taking the files written into it.
        QTemporaryDir dir;
        CVeloraDoc doc;
        CIEView planning(CIEView::PlanningMap);
        planning.setDocument(&doc);
        CNetworksBar networks(doc);
        networks.setMapCalls(&planning);
        planning.setNodeTree(&networks);
        CMetaDataView form(doc);
        CGridView grid(doc);
        networks.setMetadataViews(&form, &grid);
        networks.OnInitialUpdate();
        networks.resize(320, 600);
        networks.show();
        // The clicks below are aimed at item rectangles, so the window must be up and laid out
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(&networks));

        // Six markers 60 m apart, as the page reports them after each placement.
        QVariantList markers;
        // Markers 0 to 2 fill the first column and 3 to 5 the second; i = 4 gives row 1, column 1,
        // that is 47.00054, 8.00079. The longitude step is the larger one because a degree of
        // longitude is shorter at this latitude.
        for (int i = 0; i < 6; ++i) {
            const int row = i % 3;
            const int column = i / 3;
            markers << marker(47.0 + 0.00054 * row, 8.0 + 0.00079 * column);
            // Each call hands over the whole list so far, 21 entries over the six calls. The count
            // of six nodes below shows that a marker reported again adds no second node.
            planning.external()->setpoints(markers);
        }
        CNetwork* network = doc.GetCurrentNetwork();
        QCOMPARE(network->nodeCount(), 6);
        QCOMPARE(networks.tree()->totalItemCount(), 8);
        QVERIFY(doc.IsModified());

        // Nodes 0 and 1 become roof antennas and the aggregation candidates.
        const auto click = [&](CNetworkNode* node, Qt::KeyboardModifiers mods) {
            QTreeWidgetItem* item = networks.itemOf(*node);
            // visualItemRect is in viewport coordinates, so the item is scrolled into view first
            // and the click goes to the viewport, not to the tree itself.
            networks.tree()->scrollToItem(item);
            QTest::mouseClick(networks.tree()->viewport(), Qt::LeftButton, mods,
                              networks.tree()->visualItemRect(item).center());
        };
        click(network->node(0), Qt::NoModifier);
        // Control adds node 1 to the selection, so the type and the flag set next must reach both
        // nodes.
        click(network->node(1), Qt::ControlModifier);
        auto* types = networks.findChild<QComboBox*>("buildingType");
        types->setCurrentIndex(4);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
        // test emits it itself.
        emit types->activated(4);
        auto* aggregation = networks.findChild<QCheckBox*>("aggregation");
        // The click lands 6 pixels from the left edge, where the indicator is. The flags are
        // looked at after the second click, and both selected nodes must carry them then.
        for (int clicks = 0; clicks < 2; ++clicks)
            QTest::mouseClick(aggregation, Qt::LeftButton, {}, QPoint(6, aggregation->height() / 2));
        QVERIFY(network->node(0)->aggregation() && network->node(1)->aggregation());
        QCOMPARE(network->node(1)->buildingType(), 4);
        // Node 2 was not selected and must stay as it was.
        QVERIFY(!network->node(2)->aggregation());

        // The run, delivered to the simulation pane as the window's notifier would.
        CPreviewPane output;
        output.setActiveTabSource([] { return 0; });
        CSimulationBar simulation(doc);
        simulation.setOutputPane(&output);
        CRunSession session;
        CCallbackRunNotifier notifier(session);
        notifier.onDeliverResults = [&](const ResultsTable& t, const arma::mat& r, const CutEdgeList& c) {
            simulation.setResults(t, r, c);
        };
        const CFastEngine engine(defaultEngineThreads());
        CSimulationRun run(network, notifier, engine, session);
        run.Run();
        // Run is called directly and the results are read as soon as it returns, so the callback
        // must have delivered them by then. The row count is kept to compare with the saved file
        // and the analysis list.
        const arma::uword rows = simulation.results().rowCount();
        QVERIFY(rows >= 1);
        QCOMPARE(simulation.list()->topLevelItemCount(), int(rows));
        // The list counts from 0, the text from 1: row 0 is shown as "Result 1 of" the row count.
        simulation.OnListActivated(0);
        QVERIFY(output.renderedText().startsWith(QStringLiteral("Result 1 of %1.").arg(rows)));
        QVERIFY(output.renderedText().contains(": Node_#"));

        const QString resultsPath = dir.filePath("day.rfr");
        // The name must be waiting before the command that asks for it; the load and the export
        // below do the same.
        prompts::setNextFileName(resultsPath);
        simulation.OnSaveResults();
        // Reading the file directly, without the analysis pane, tells a bad save from a bad load.
        const LoadedResults saved = loadResultsFile(resultsPath.toStdString());
        QCOMPARE(saved.table.rowCount(), rows);
        QCOMPARE(saved.network->nodeCount(), 6);
        QCOMPARE(saved.network->node(0)->buildingType(), 4);
        QVERIFY(saved.network->node(1)->aggregation());

        // Loaded again in the analysis pane: the project holds the stored network alone.
        CPreviewPane analysisOutput;
        analysisOutput.setActiveTabSource([] { return 1; });
        CResultsBar analysis(doc, networks);
        PassThroughAnalysisMap analysisMap;
        // showOnAnalysisMap uses this pointer unchecked, so it must be set before LoadResults.
        analysisMap.bar = &analysis;
        analysis.setAnalysisMap(&analysisMap);
        analysis.setOutputPane(&analysisOutput);
        analysis.setDocumentHooks([] { return true; }, [&] { doc.DeleteContents(); });
        prompts::setNextFileName(resultsPath);
        analysis.LoadResults();
        QCOMPARE(analysis.list()->topLevelItemCount(), int(rows));
        QVERIFY(analysisOutput.renderedText().endsWith("Data rate: 100 Bits/s"));
        QCOMPARE(doc.networks()->size(), 1);
        // The document was emptied during the load, so the earlier network pointer must not be
        // used again.
        network = doc.GetCurrentNetwork();
        QCOMPARE(network->nodeCount(), 6);
        QCOMPARE(analysisMap.attached, network);

        // Metadata of one node through the form, then the export of the network.
        click(network->node(2), Qt::NoModifier);
        QCOMPARE(form.shownNode(), network->node(2));
        form.findChild<QLineEdit*>("customerId")->setText("C-42");
        form.findChild<QLineEdit*>("surname")->setText("Muster");
        form.findChild<QLineEdit*>("firstName")->setText("Hans");
        form.findChild<QLineEdit*>("street")->setText("Main St 1");
        form.findChild<QLineEdit*>("zipCode")->setText("12345");
        form.findChild<QLineEdit*>("city")->setText("Town");
        form.findChild<QLineEdit*>("description")->setText("Mobile");
        form.findChild<QLineEdit*>("addressOrNumber")->setText("0171 123");
        QTest::mouseClick(form.findChild<QPushButton*>("add"), Qt::LeftButton);
        // Surname and first name are stored as one value, joined by a comma without a space.
        QCOMPARE(network->node(2)->metaData().value("155"), std::string("Muster,Hans"));

        const QString exportPath = dir.filePath("MDday.txt");
        prompts::setNextFileName(exportPath);
        QVERIFY(canExportMetadata(doc));
        exportNetworkMetadata(nullptr, doc);
        QFile exported(exportPath);
        QVERIFY(exported.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = exported.readAll().split('\n');
        QCOMPARE(lines.size(), 8); // header, six nodes, nothing after the last line feed
        QCOMPARE(lines[0], QByteArray("#NodeName\t#Serial\t#Client\t#Details\t#Contact"));
        QCOMPARE(lines[3], QByteArray("Node_#2\t3\tC-42\tMain St 1,12345,Town\tMobile 0171 123\t"));
        QCOMPARE(lines[7], QByteArray());
    }
};

QTEST_MAIN(PlanningEndToEndTest)
#include "planning_e2e_test.moc"
