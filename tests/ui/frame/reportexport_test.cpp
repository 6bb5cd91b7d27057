// File > Export > Planning report... in the real window: the current network, the result the
// simulation pane shows and the DI-file of the analysis pane, in the window's language.
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "../map/maptestsupport.h"
#include "analysis/dilinks.h"
#include "results/resultsfile.h"
#include "ui/analysis/resultsbar.h"
#include "ui/app/appsettings.h"
#include "ui/app/uitext.h"
#include "ui/frame/mainframe.h"
#include "ui/frame/veloraapp.h"
#include "ui/simulation/simulationbar.h"
#include "uitestenv.h"

namespace {

const QString kTown = QStringLiteral(VELORA_SOURCE_DIR "/examples/town.rfp");
const QString kTownDI = QStringLiteral(VELORA_SOURCE_DIR "/examples/town_DAG.csv");

// Runs the external pdftotext tool with "-" as its output, so the text arrives on standard output
// instead of in a file. If the tool fails, the result is empty or short and the caller's text
// checks fail.
QString pdfText(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class ReportExportTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_Dir;
    CVeloraApp* m_pApp = nullptr;
    CMainFrame& frame() const { return *m_pApp->mainFrame(); }

private slots:
    void initTestCase()
    {
        // A skip here passes over the whole test class. m_pApp is then still null, which the
        // delete in cleanupTestCase accepts.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("poppler-utils are not installed");
        useOfflineMapSettings(m_Dir);
        prompts::setQuiet(true);
        // The language is stored before the application is constructed, because the menu text and
        // the report text are compared in German below.
        CAppSettings().setLang(QStringLiteral("deu"));
        m_pApp = new CVeloraApp;
        m_pApp->InitInstance(kTown, false);
        QVERIFY(waitUntil([this] { return frame().mapPageLoaded(); }, 20000));
    }

    void cleanupTestCase() { delete m_pApp; }

    // Runs a real simulation, puts its second result and a DI-file on show, exports the report and
    // searches the text of the PDF.
    void writesTheShownResultAndTheDIFileInTheWindowsLanguage()
    {
        const QString results = m_Dir.filePath(QStringLiteral("town.rfr"));
        QProcess simulate;
        // The simulation runs as a separate process and hands its outcome over only through the
        // file named after -o, so its exit code is checked before that file is loaded.
        simulate.start(
            QStringLiteral(VELORA_BINARY_DIR "/src/velora"),
            {QStringLiteral("simulate"), kTown, QStringLiteral("-q"), QStringLiteral("-o"), results});
        QVERIFY(simulate.waitForFinished(60000) && simulate.exitCode() == 0);
        const LoadedResults loaded = loadResultsFile(results.toStdString());
        // OnNext below needs a second row to move to.
        QVERIFY(loaded.table.rowCount() >= 2);
        CSimulationBar& simulation = *frame().simulationBar();
        simulation.setResults(loaded.table, loaded.rankVector, {});
        simulation.OnNext(); // the second result
        // The index counts from 0 while the report counts from 1, so index 1 must appear as
        // "Ergebnis 2" in the PDF.
        QCOMPARE(simulation.currentIndex(), 1);
        prompts::setNextFileName(kTownDI);
        frame().resultsBar()->OnDIFile(DIMode::Routes);

        QAction* action = frame().action("FILE_EXPORT_REPORT");
        QVERIFY(action->isEnabled());
        QCOMPARE(action->text(), QStringLiteral("&Planungsbericht..."));
        const QString pdf = m_Dir.filePath(QStringLiteral("plan.pdf"));
        // Emptied first, so that the empty list after the export shows that this export raised no
        // message.
        prompts::clearShownTexts();
        prompts::setNextFileName(pdf);
        action->trigger();
        QCOMPARE(prompts::shownTexts(), QStringList());
        const QString text = pdfText(pdf);
        for (const char* expected : {"Planungsbericht", "town.rfp", "Routen von Ergebnis 2",
                                     "Vergleich mit dem realen Netz", "town_DAG.csv"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        QVERIFY(!text.contains(QStringLiteral("Ergebnisdatei")));

        // A report that cannot be written is told, and leaves nothing behind.
        const QString unwritable = m_Dir.filePath(QStringLiteral("missing/plan.pdf"));
        // The directory "missing" is never created, so the file cannot be opened for writing. The
        // list of messages was empty before this second export, so the single entry belongs to it.
        prompts::setNextFileName(unwritable);
        action->trigger();
        QCOMPARE(prompts::shownTexts().size(), 1);
        QVERIFY(prompts::shownTexts().first().startsWith(uiTextByName("IDS_REPORT_NOTWRITTEN")));
        QVERIFY(!QFile::exists(unwritable));
    }
};

QTEST_MAIN(ReportExportTest)
#include "reportexport_test.moc"
