/*
 * Drives a CSimulationBar without running a simulation: init() hands it a fixed table of three
 * results, then the tests call its slots directly and read back what reached the result list, the
 * preview pane, the map signal and the recorded prompts. The document and the preview pane are
 * shared by the tests, while the bar and the recorded requests are renewed before each one.
 * Expected texts are English, so the test that switches the language has to switch it back.
 */
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "model/veloradoc.h"
#include "results/resultsfile.h"
#include "strings/localizedstring.h"
#include "ui/simulation/simulationbar.h"
#include "ui/widgets/previewpane.h"
#include "ui/widgets/prompts.h"
#include "ui/widgets/resultslist.h"

// The macro specializes a Qt template, so it has to stand at global scope, outside the anonymous
// namespace below.
Q_DECLARE_METATYPE(DrawLinksRequestPtr)

namespace {

// Three results over nodes A, B, C: row r has node r as its aggregation node.
ResultsTable threeResults()
{
    ResultsTable table(3, 4);
    arma::mat metrics = {{0.0, 1.0, 1.5}, {1.0, 0.0, 3.0}, {1.5, 3.0, 0.0}};
    for (arma::uword r = 0; r < 3; ++r) {
        table.set(r, ColumnApIndices, arma::mat(1, 1, arma::fill::value(double(r))));
        table.set(r, ColumnLinkMetrics, metrics);
        arma::mat flows(3, 3, arma::fill::zeros);
        // The column wraps round: the 200.0 sits at (0, 1), (1, 2) and (2, 0) for rows 0, 1 and 2,
        // so no two rows carry the same flows.
        flows(r, (r + 1) % 3) = 200.0;
        table.set(r, ColumnLinkFlows, flows);
        table.set(r, ColumnFinalLongestQueue, arma::mat(1, 1, arma::fill::value(1.0 + r)));
    }
    return table;
}

} // namespace

class SimulationBarTest : public QObject {
    Q_OBJECT

    CVeloraDoc doc;
    CPreviewPane output;
    // Declared after doc and output, so it is destroyed before them; it is given both.
    std::unique_ptr<CSimulationBar> bar;
    std::vector<DrawLinksRequestPtr> requests;

    QString text() const { return output.renderedText(); }

private slots:
    void initTestCase()
    {
        QVERIFY(SetLanguage("eng").loaded);
        prompts::setQuiet(true);
        output.setActiveTabSource([] { return 0; });
        CNetwork* net = doc.GetCurrentNetwork();
        for (int i = 0; i < 3; ++i)
            doc.AddNode(*net, i, 47.0 + i * 0.01, 8.0, 0.0, 0.0);
        net->node(0)->setName("A");
        net->node(1)->setName("B");
        net->node(2)->setName("C");
    }

    void init()
    {
        // Destroying the previous bar also ends its connection, so a signal is not recorded twice.
        bar = std::make_unique<CSimulationBar>(doc);
        bar->setOutputPane(&output);
        requests.clear();
        // Connected before setResults(), so the two requests counted after one OnNext() also show
        // that loading results draws nothing by itself.
        connect(bar.get(), &CSimulationBar::mapShowLinks, this,
                [this](const DrawLinksRequestPtr& request, std::optional<linkBounds>) {
                    requests.push_back(request);
                });
        // Ranks are given by row, and the cut has two edges, which the pane later reports as
        // "Minimal cut has 2 edges."
        bar->setResults(threeResults(), arma::colvec{1.0, 2.0, 3.0}, CutEdgeList{{0, 1}, {0, 2}});
    }

    void listShowsRowsWithNamesAndRanks()
    {
        CResultsList* list = bar->list();
        QCOMPARE(list->topLevelItemCount(), 3);
        QCOMPARE(list->topLevelItem(2)->text(0), QStringLiteral("3"));
        QCOMPARE(list->topLevelItem(2)->text(1), QStringLiteral("C"));
        QCOMPARE(list->topLevelItem(2)->text(2), QStringLiteral("3"));
        // The item data is the zero-based row, so the second item holds 1 although its first
        // column counts from one.
        QCOMPARE(CResultsList::itemData(list->topLevelItem(1)), 1);
        QVERIFY(bar->findChild<QPushButton*>("next")->isEnabled());
    }

    void nextPreviousAndActivationShowTheRightRow()
    {
        bar->OnNext(); // from index 0: the second row
        QVERIFY(text().startsWith("Result 2 of 3."));
        QVERIFY(text().contains("Minimal cut has 2 edges."));
        QVERIFY(text().endsWith("Aggregation node(s): B"));
        QCOMPARE(bar->list()->currentItem(), bar->list()->topLevelItem(1));
        // The markers first, then the links of the row.
        QCOMPARE(requests.size(), size_t(2));
        // Node indices count from zero: 1 is node B, the one named in the text above.
        QCOMPARE(requests[0]->aggregationNodes, std::vector<std::int32_t>{1});
        QVERIFY(requests[0]->links->IsEmpty());
        QCOMPARE(requests[1]->links->GetSize(), 3);

        // Row 2 goes to row 3, and the second call wraps to row 1.
        bar->OnNext();
        bar->OnNext(); // Next on the last row shows the first
        QVERIFY(text().startsWith("Result 1 of 3."));
        bar->OnPrevious(); // Previous on the first row stays there
        QVERIFY(text().startsWith("Result 1 of 3."));
        bar->OnNext();
        bar->OnPrevious(); // Previous on the second row shows the first
        QVERIFY(text().startsWith("Result 1 of 3."));

        // Activating row 3 shows row 3 and leaves the selection where the user put it.
        bar->list()->setCurrentItem(bar->list()->topLevelItem(1));
        // The argument is a zero-based row, so 2 gives "Result 3 of 3."
        bar->OnListActivated(2);
        QVERIFY(text().startsWith("Result 3 of 3."));
        QCOMPARE(bar->list()->currentItem(), bar->list()->topLevelItem(1));
    }

    void saveWritesAResultsFileThatReadsBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("run.rfr");
        // Answers the file prompt in advance, so OnSaveResults() gets its path without a user.
        prompts::setNextFileName(path);
        bar->OnSaveResults();
        const LoadedResults loaded = loadResultsFile(path.toStdString());
        QCOMPARE(loaded.table.rowCount(), arma::uword(3));
        QCOMPARE(loaded.rankVector(2), 3.0);
        // The file carries the network as well as the table, so the three nodes of doc come back
        // with it.
        QCOMPARE(loaded.network->nodeCount(), 3);

        prompts::setNextFileName(QString()); // cancelled: nothing written
        bar->OnSaveResults();
    }

    void resetEmptiesTableListAndOutput()
    {
        // Moves to index 1 and fills the pane first; otherwise the checks for index 0 and empty
        // text would hold even if Reset() did nothing.
        bar->OnNext();
        bar->Reset();
        QCOMPARE(bar->list()->topLevelItemCount(), 0);
        QCOMPARE(text(), QString());
        QCOMPARE(bar->currentIndex(), 0);
        QVERIFY(!bar->findChild<QPushButton*>("saveResults")->isEnabled());
        // With no rows left, asking for the next result has to give a message instead of reading a
        // row.
        bar->ShowNextResult();
        QVERIFY(text().startsWith("No simulation results."));
    }

    void startWithoutNodesSaysSo()
    {
        CVeloraDoc empty;
        CSimulationBar pane(empty);
        prompts::clearShownTexts();
        pane.OnStart();
        QCOMPARE(prompts::shownTexts().size(), 1);
        QVERIFY(!pane.findChild<QPushButton*>("start")->isEnabled());
    }

    // A value no network should carry is named by node and field, and no run starts.
    void startRefusesValuesNoNetworkShouldCarry()
    {
        CVeloraDoc strange;
        CNetwork& network = *strange.GetCurrentNetwork();
        strange.AddNode(network, 0, 47.0, 8.0, 133.0, 90.0);
        // Only the second node is out of range, with 7 against 0 to 4. The message names it by its
        // zero-based index 1 and its default name.
        strange.AddNode(network, 1, 47.001, 8.0, 133.0, 89.99)->setBuildingType(7);
        CSimulationBar pane(strange);
        bool started = false;
        // Takes the place of a real run; the assignment both records the call and returns true.
        pane.setRunStarter([&](CNetwork&) { return started = true; });
        prompts::clearShownTexts();
        pane.OnStart();
        QCOMPARE(
            prompts::shownTexts(),
            QStringList{QStringLiteral("The network holds values no network can be simulated with: node 1 "
                                       "\"Node_#1\": building type 7 is not within 0 to 4")});
        QVERIFY(!started);
    }

    // The pane says which channel model the run started last used, in the current language.
    void channelModelOfTheLastRun()
    {
        QLabel* model = bar->findChild<QLabel*>("channelModel");
        QVERIFY(model->text().isEmpty()); // no run yet
        bar->showChannelModel(std::nullopt);
        QCOMPARE(model->text(), QStringLiteral("Channel model: nominal"));
        bar->showChannelModel(QStringLiteral("town.calibration.json"));
        QCOMPARE(model->text(), QStringLiteral("Channel model: calibrated (town.calibration.json)"));
        QVERIFY(SetLanguage("deu").loaded);
        // The label is rebuilt from the model the bar remembers: the wording changes to German
        // while the file name stays.
        bar->Relabel();
        QCOMPARE(model->text(), QStringLiteral("Kanalmodell: kalibriert (town.calibration.json)"));
        QVERIFY(SetLanguage("eng").loaded);
    }
};

QTEST_MAIN(SimulationBarTest)
#include "simulationbar_test.moc"
