/*
 * Drives a results bar as a user would and checks what reaches its list, the output pane, the
 * attached analysis map and the planning map. One results file with three rows is written once
 * into a temporary folder, and the tests load it, or a damaged half of it, through the bar. File
 * names come from the prompts helper, set before the call that asks for one. Map requests arrive
 * by signal and are collected in a vector, while the texts are read back from the output pane.
 * Document, networks bar and results bar are new for each test; pane, map and folder are shared.
 */
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "display/comparisondisplay.h"
#include "model/veloradoc.h"
#include "passthroughanalysismap.h"
#include "results/resultsfile.h"
#include "strings/localizedstring.h"
#include "ui/analysis/resultsbar.h"
#include "ui/app/uitext.h"
#include "ui/configuration/networksbar.h"
#include "ui/configuration/networkstree.h"
#include "ui/widgets/previewpane.h"
#include "ui/widgets/prompts.h"
#include "ui/widgets/resultslist.h"

namespace {

// Builds the network stored with the results: A, B and C with serial numbers 1 to 3. Each node
// gets a raw pointer back to its network before it is moved in, so the returned owner has to
// outlive any use of the nodes.
std::unique_ptr<CNetwork> threeNodes()
{
    auto network = std::make_unique<CNetwork>();
    network->setName("Field");
    for (int i = 0; i < 3; ++i) {
        auto node = std::make_unique<CNetworkNode>();
        node->setName(std::string(1, char('A' + i)));
        node->setSerialNumber(i + 1);
        node->setLatitude(47.0 + 0.01 * i);
        node->setLongitude(8.0 + 0.01 * i);
        node->setNetwork(network.get());
        network->appendNode(std::move(node));
    }
    return network;
}

// Gives one row per node. Row r names node r as its access point index and sends 100.0 from r to
// the next node, with the modulo wrapping row 2 back to node 0. The metrics are symmetric with a
// zero diagonal and equal in all rows, so rows differ in access point and flow only.
ResultsTable threeResults()
{
    ResultsTable table(3, 4);
    const arma::mat metrics = {{0.0, 1.0, 1.5}, {1.0, 0.0, 3.0}, {1.5, 3.0, 0.0}};
    for (arma::uword r = 0; r < 3; ++r) {
        table.set(r, ColumnApIndices, arma::mat(1, 1, arma::fill::value(double(r))));
        table.set(r, ColumnLinkMetrics, metrics);
        arma::mat flows(3, 3, arma::fill::zeros);
        flows(r, (r + 1) % 3) = 100.0;
        table.set(r, ColumnLinkFlows, flows);
        table.set(r, ColumnFinalLongestQueue, arma::mat(1, 1, arma::fill::value(1.0)));
    }
    return table;
}

} // namespace

// Qt Test calls init before and cleanup after each test slot, so the three owned objects never
// carry state from one test to the next. The output pane does, which is why a test should check a
// text only after a step that writes it.
class ResultsBarTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Full path of the results file written by initTestCase; the tests only read it.
    QString resultsPath;
    std::unique_ptr<CVeloraDoc> doc;
    std::unique_ptr<CNetworksBar> networks;
    std::unique_ptr<CResultsBar> bar;
    CPreviewPane output;
    PassThroughAnalysisMap map;
    // Requests in order of arrival. A successful drawing adds two, first one without links that
    // empties the map and then the real one, so tests look at index 1.
    std::vector<std::pair<DrawLinksRequestPtr, bool>> planning; // request, has bounds
    // What the bar hears when it asks whether the document may be replaced; false stands for a
    // cancelled save prompt.
    bool saveAnswer = true;

    QString text() const { return output.renderedText(); }
    // Looks the button up by object name and yields null when no button has it.
    QPushButton* button(const char* name) const { return bar->findChild<QPushButton*>(name); }

private slots:
    // The English texts have to load first because many checks compare literal English wording.
    // The file is saved with the times 1, 2 and 3, one for each row, and the temporary network
    // lives until the save call has returned.
    void initTestCase()
    {
        QVERIFY(SetLanguage("eng").loaded);
        prompts::setQuiet(true);
        output.setActiveTabSource([] { return 1; });
        resultsPath = dir.filePath("three.rfr");
        saveResultsFile(resultsPath.toStdString(), threeResults(), arma::colvec{1.0, 2.0, 3.0},
                        *threeNodes());
    }

    // Builds from the document outwards, since the networks bar refers to the document and the
    // results bar to both. The hooks read saveAnswer and doc when they are called, so a test can
    // still change the answer after this point.
    void init()
    {
        doc = std::make_unique<CVeloraDoc>();
        networks = std::make_unique<CNetworksBar>(*doc);
        networks->OnInitialUpdate();
        bar = std::make_unique<CResultsBar>(*doc, *networks);
        bar->setOutputPane(&output);
        map.bar = bar.get();
        map.attached = nullptr;
        bar->setAnalysisMap(&map);
        saveAnswer = true;
        bar->setDocumentHooks([this] { return saveAnswer; }, [this] { doc->DeleteContents(); });
        planning.clear();
        connect(bar.get(), &CResultsBar::planningMapShowLinks, this,
                [this](const DrawLinksRequestPtr& r, std::optional<linkBounds> b) {
                    planning.emplace_back(r, b.has_value());
                });
    }

    // Destroys in the reverse order of init, so neither bar outlives an object it was given by
    // reference.
    void cleanup()
    {
        bar.reset();
        networks.reset();
        doc.reset();
    }

    // Follows a complete load: the old network is gone, the loaded one is current, selected and
    // attached to the map, and the first row is on display.
    void loadingThreeResultsListsThemAndShowsTheFirst()
    {
        // Whatever the project held is replaced by the loaded network.
        auto other = std::make_unique<CNetwork>();
        other->setName("Old");
        doc->ensureNetworks().insert("Old", std::move(other));
        doc->GetCurrentNetwork();

        prompts::setNextFileName(resultsPath);
        bar->LoadResults();
        QCOMPARE(doc->networks()->size(), 1);
        CNetwork* loaded = doc->networks()->find("Field");
        QVERIFY(loaded);
        QCOMPARE(doc->GetCurrentNetwork(), loaded);
        QCOMPARE(networks->selectedNetwork(), loaded);
        QCOMPARE(map.attached, loaded);
        // Five items are the root, the network and its three nodes.
        QCOMPARE(networks->tree()->totalItemCount(), 5);

        QCOMPARE(bar->list()->topLevelItemCount(), 3);
        QCOMPARE(bar->list()->topLevelItem(1)->text(1), QStringLiteral("B"));
        QCOMPARE(bar->currentIndex(), 0);
        QCOMPARE(bar->cutEdgeCount(), 1);
        QVERIFY(text().startsWith("Result 1 of 3."));
        QVERIFY(text().contains("Minimal cut has 1 edges."));
        QVERIFY(text().contains(": A\n"));
        QVERIFY(text().contains("Filename: " + resultsPath));
        QVERIFY(text().endsWith("Data rate: 100 Bits/s"));

        bar->OnPrevious(); // on row 1 stays on row 1
        QVERIFY(text().startsWith("Result 1 of 3."));
        bar->OnNext();
        bar->OnNext();
        bar->OnNext(); // Next on the last row shows row 1 again
        QVERIFY(text().startsWith("Result 1 of 3."));
        // Activating a row shows its result without moving the list's current item. The current
        // item is put on row 1 first so that showing result 3 would reveal a move.
        bar->list()->setCurrentItem(bar->list()->topLevelItem(0));
        bar->OnListActivated(2);
        QVERIFY(text().startsWith("Result 3 of 3."));
        QCOMPARE(bar->list()->currentItem(), bar->list()->topLevelItem(0));
    }

    // The other way in, with a path instead of a file prompt. The text then has the bare file
    // name, whereas LoadResults shows the full path.
    void handedFileShowsItsNameWithoutFolder()
    {
        bar->LoadHandedResults(resultsPath);
        QVERIFY(text().contains("Filename: three.rfr\n"));
    }

    // With the save prompt cancelled, one message appears, the table keeps zero rows and the load
    // button stays usable for another try.
    void cancelledSavePromptLoadsNothing()
    {
        saveAnswer = false;
        prompts::clearShownTexts();
        prompts::setNextFileName(resultsPath);
        bar->LoadResults();
        QCOMPARE(prompts::shownTexts(), QStringList{"error will not proceed"});
        QCOMPARE(bar->results().rowCount(), arma::uword(0));
        bar->updateCommandStates();
        QVERIFY(button("loadResults")->isEnabled());
    }

    // Loads a good file first, so that the empty table afterwards proves the failed load removed
    // the old rows and not merely that nothing was ever there.
    void failedLoadEmptiesTheTable()
    {
        bar->LoadHandedResults(resultsPath);
        QCOMPARE(bar->list()->topLevelItemCount(), 3);
        QFile file(resultsPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const QString broken = dir.filePath("broken.rfr");
        QFile out(broken);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // Half of the bytes make a file that starts like a real one but ends too early. It is
        // closed before loading so that all written bytes are on disk.
        out.write(bytes.left(bytes.size() / 2));
        out.close();

        prompts::clearShownTexts();
        bar->LoadHandedResults(broken);
        QCOMPARE(prompts::shownTexts().size(), 1);
        QCOMPARE(bar->results().rowCount(), arma::uword(0));
        QCOMPARE(bar->list()->topLevelItemCount(), 0);
        // Stepping on with no rows has to give a message instead of indexing into the empty table.
        bar->ShowNextResult();
        QVERIFY(text().startsWith("No simulation results."));
    }

    // Runs one file through both drawing modes, which must draw the same two links and differ only
    // in colour and width.
    void diRoutesAndConnectionsOnThePlanningMap()
    {
        CNetwork* net = doc->GetCurrentNetwork();
        for (int i = 0; i < 3; ++i)
            doc->AddNode(*net, i, 47.0 + 0.01 * i, 8.0, 0.0, 0.0);
        // Node 1 names node 2 as its parent (metric 1.0) and hears node 3 at 3.0.
        const QString di = dir.filePath("dag.csv");
        QFile file(di);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Numbers in the file start at 1 and metrics are in units of 1/128, so 2/128 is 1.0 and
        // 3/384 is 3.0. Node 2 has parent 0, meaning none, and so becomes the aggregation node,
        // expected below as index 1.
        file.write("1;2;2/128;3/384;\n2;0;\n");
        file.close();

        const struct {
            DIMode mode;
            const char* routeColour;
            double routeWidth;
            const char* heardColour;
            double heardWidth;
        } cases[] = {{DIMode::Routes, "#00ff00", 10.0, "#C0C0C0", 1.0},
                     {DIMode::Connections, "#00ff00", 3.0, "#a0ff00", 3.0}};
        for (const auto& c : cases) {
            planning.clear();
            prompts::setNextFileName(di);
            bar->OnDIFile(c.mode);
            QCOMPARE(planning.size(), size_t(2));
            QVERIFY(planning[0].first->links->IsEmpty());
            const CVXDrawLinkArray& links = *planning[1].first->links;
            QCOMPARE(links.GetSize(), 2); // the pair nobody reported has no line
            QCOMPARE(QString::fromStdString(links[0].strokeColor), QString(c.routeColour));
            QCOMPARE(links[0].strokeWeight, c.routeWidth);
            QCOMPARE(QString::fromStdString(links[1].strokeColor), QString(c.heardColour));
            QCOMPARE(links[1].strokeWeight, c.heardWidth);
            QCOMPARE(planning[1].first->aggregationNodes, std::vector<std::int32_t>{1});
            QVERIFY(planning[1].second);
        }

        // Metrics of 10.0 and more: no links, the repetition text on output page 1.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // 1280 / 128 is exactly 10.0, the lowest value that counts as too high. Only the emptying
        // request is sent then, hence one entry in planning.
        file.write("1;2;2/1280;\n");
        file.close();
        planning.clear();
        prompts::setNextFileName(di);
        bar->OnDIFile(DIMode::Routes);
        QCOMPARE(planning.size(), size_t(1));
        QCOMPARE(text(), uiText(IDS_HIGHPACKETCOUNT));
    }

    // The plan routes nodes 1 and 2 to node 0; the network routes 2 through 1. The routes are drawn by
    // agreement, node 2 is listed, and a click on it asks for it on the map. The calibration goes
    // beside the project once the project has a file.
    void comparisonWithThePlanAndCalibrationBesideTheProject()
    {
        CNetwork* net = doc->GetCurrentNetwork();
        for (int i = 0; i < 3; ++i)
            doc->AddNode(*net, i, 47.0 + 0.01 * i, 8.0, 136.0 + 0.001 * i, 90.0);
        const QString di = dir.filePath("field.csv");
        QFile file(di);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file makes node 1 the root, 2 its child and 3 the child of 2. As indices that gives
        // parents -1, 0, 1 and hop counts 0, 1, 2.
        file.write("1;0;\n2;1;1/128;3/128;\n3;2;2/128;\n");
        file.close();
        QString project;
        bar->setPlanHooks(
            [](CNetwork&, const std::optional<ChannelParameters>&) {
                // Each pair is parent index and hop count. Against the file, indices 0 and 1 agree
                // in both values, and index 2 has parent 0 instead of 1 and one hop instead of
                // two, which gives the counts of 2 in the text below.
                return std::optional(std::vector<NodeRoute>{{-1, 0}, {0, 1}, {0, 1}});
            },
            [&project] { return project; });
        output.setActiveTabSource([] { return 0; });

        prompts::setNextFileName(di);
        bar->OnCompareWithPlan();
        QCOMPARE(planning.size(), size_t(2));
        const CVXDrawLinkArray& links = *planning[1].first->links;
        QCOMPARE(links.GetSize(), 3); // 0-1 in both, 0-2 only planned, 1-2 only real
        QCOMPARE(QString::fromStdString(links[0].strokeColor), QString(kBothRoutesColour));
        QCOMPARE(QString::fromStdString(links[1].strokeColor), QString(kOnlyPlannedColour));
        QCOMPARE(QString::fromStdString(links[2].strokeColor), QString(kOnlyRealColour));
        QCOMPARE(planning[1].first->aggregationNodes, std::vector<std::int32_t>{0});
        QCOMPARE(planning[1].first->legend, LinkLegend::Comparison); // the map's legend explains the colours
        QVERIFY(text().startsWith("3 devices compared: 2 with the same parent, 2 with the same hop count."));
        QListWidget* list = bar->differingDevices();
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), QStringLiteral("Node_#2: planned Node_#0, real Node_#1"));
        QSignalSpy selected(bar.get(), &CResultsBar::nodeSelectionRequested);
        emit list->itemClicked(list->item(0));
        QCOMPARE(selected.size(), 1);
        // The signal carries the node's index, not its number in the file, which would be 3.
        QCOMPARE(selected[0][0].toInt(), 2);

        bar->updateCommandStates();
        prompts::clearShownTexts();
        bar->OnCalibrate();
        QCOMPARE(prompts::shownTexts(), QStringList{uiText(IDS_CALIBRATION_NOPROJECTFILE)});
        // The calibration file takes the project's folder and base name, so field.rfp leads to
        // field.calibration.json.
        project = dir.filePath("field.rfp");
        bar->OnCalibrate();
        QVERIFY(QFile::exists(dir.filePath("field.calibration.json")));
        // The document holds the calibration just made, as its file has it.
        QFile saved(dir.filePath("field.calibration.json"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // Compares raw bytes; a document without a calibration would give an empty array and fail
        // against the written file.
        QCOMPARE(QByteArray::fromStdString(doc->calibrationText().value_or("")), saved.readAll());
        // The three links match the three neighbour entries in the file: node 2 hears 1 and 3, and
        // node 3 hears 2.
        QVERIFY(text().startsWith("Channel model calibrated from 3 links."));
        QVERIFY(text().endsWith("Saved as field.calibration.json; simulations of this project use it."));
        // The pane is shared and init does not set its tab source, so page 1 is put back for other
        // tests.
        output.setActiveTabSource([] { return 1; });
    }
};

QTEST_MAIN(ResultsBarTest)
#include "resultsbar_test.moc"
