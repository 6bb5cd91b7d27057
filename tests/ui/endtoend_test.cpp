// The whole road of a run in the real window: the sample project opened from the command line
// once the planning page has loaded, a simulation on the worker thread with the window's
// notifier, its results, the output text and the links handed to the planning map.
#include <mutex>

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include "engine/run/runsession.h"
#include "model/veloradoc.h"
#include "ui/frame/mainframe.h"
#include "ui/frame/tabview.h"
#include "ui/frame/veloraapp.h"
#include "ui/simulation/runcontroller.h"
#include "ui/widgets/previewpane.h"
#include "uitestenv.h"

class EndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void sampleProjectSimulatesToItsResults()
    {
        CVeloraApp app;
        app.InitInstance(QStringLiteral(VELORA_SOURCE_DIR "/examples/town.rfp"), false);
        CMainFrame* frame = app.mainFrame();
        CVeloraDoc& doc = app.document();
        QTRY_VERIFY_WITH_TIMEOUT(doc.networks() && doc.networks()->size() == 1, 30000);
        QVERIFY(app.pendingDocument().isEmpty());
        CNetwork* network = doc.GetCurrentNetwork();
        QCOMPARE(QString::fromStdString(network->name()), QStringLiteral("Freising-Nord"));
        QCOMPARE(network->nodeCount(), 24);
        QVERIFY(frame->windowTitle().startsWith(QStringLiteral("town.rfp")));

        qRegisterMetaType<ResultsTable>("ResultsTable");
        QSignalSpy links(frame, &CMainFrame::planningMapShowLinks);
        QSignalSpy delivered(frame, &CMainFrame::resultsDelivered);
        QSignalSpy busy(frame, &CMainFrame::planningMapBusy);
        {
            // Holding the run's turn keeps the first run from ending before the second is asked for.
            const CRunTurn holdRun;
            QVERIFY(frame->runController().startSimulation(network));
            QVERIFY(!frame->runController().startSimulation(network)); // one run at a time
        }
        QTRY_VERIFY_WITH_TIMEOUT(!frame->runController().isBusy(), 30000);
        QTRY_VERIFY(!links.isEmpty());

        QCOMPARE(delivered.count(), 1);
        const auto table = delivered.at(0).at(0).value<ResultsTable>();
        QCOMPARE(int(table.rowCount()), 3);
        QVERIFY(busy.count() >= 2);
        QCOMPARE(busy.first().at(0).toBool(), true);

        // The best row: coloured links and its aggregation node marked.
        const auto request = links.last().at(0).value<DrawLinksRequestPtr>();
        QVERIFY(request->links->GetSize() > 0);
        QCOMPARE(request->aggregationCount(), 1);
        const int best = request->aggregationNodes.front();
        QVERIFY(network->node(best)->aggregation());

        QTRY_VERIFY(frame->outputPane()->renderedText().startsWith(QStringLiteral("Result 1 of 3.")));
        const QString text = frame->outputPane()->renderedText();
        QVERIFY2(text.contains(QStringLiteral("cut has 7 edges")), qPrintable(text));
        QVERIFY2(text.contains(QString::fromStdString(network->node(best)->name())), qPrintable(text));

        // A picture of the window with the result, kept in the build folder for a look.
        frame->bottomView()->setCurrentWidget(frame->outputPane());
        QTest::qWait(1500);
        QDir().mkpath(QStringLiteral(VELORA_BINARY_DIR "/screenshots"));
        QVERIFY(frame->grab().save(QStringLiteral(VELORA_BINARY_DIR "/screenshots/main-window.png")));

        // The window's commands are back once the run has ended.
        frame->refreshCommandStates();
        QVERIFY(frame->action("MYID_WEB_REFRESH")->isEnabled());
        doc.SetModifiedFlag(false);
    }
};

int main(int argc, char** argv)
{
    initUiTestEnvironment();
    QApplication app(argc, argv);
    EndToEndTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "endtoend_test.moc"
