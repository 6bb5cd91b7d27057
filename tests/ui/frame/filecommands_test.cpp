/*
 * Runs the file commands of a real application object and checks what ends up on disk, in the
 * document, in the recent list and in the prompts. Dialogs are answered in advance: a slot queues
 * a file name or an answer through prompts, calls the command, then reads back the texts that were
 * shown. One CVeloraApp and one temporary folder serve the whole class, and Qt Test runs the slots
 * in the order they are declared, so document, path and modified flag carry over from one slot to
 * the next.
 */
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include "analysis/calibrationfile.h"
#include "model/buildingtype.h"
#include "model/veloradoc.h"
#include "ui/app/appsettings.h"
#include "ui/frame/filecommands.h"
#include "ui/frame/mainframe.h"
#include "ui/frame/veloraapp.h"
#include "uitestenv.h"

namespace {
// Gives an empty array for a file that cannot be opened, so a missing file fails a comparison with
// expected content just as a changed one does.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY returns from this helper only, so the calling slot runs on after a failure here. The
// content is on disk once the helper returns, because QFile closes in its destructor.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
} // namespace

class DocumentCommandsTest : public QObject {
    Q_OBJECT
    CVeloraApp* m_pApp = nullptr;
    QTemporaryDir m_Dir;
    // Goes through m_pApp on every call, so it may be used only between initTestCase() and
    // cleanupTestCase().
    CFileCommands& commands() const { return m_pApp->mainFrame()->fileCommands(); }
    CVeloraDoc& doc() const { return m_pApp->document(); }
    QString file(const char* name) const { return m_Dir.filePath(QString::fromLatin1(name)); }

    // Appends at the end of the current network. The height in the world is fixed, so nodes differ
    // only in worldX, and the latitude is zero for the distances that nodeCoordinatesExport()
    // expects.
    void addNode(double worldX)
    {
        CNetwork* net = doc().GetCurrentNetwork();
        CNetworkNode* node = doc().AddNode(*net, net->nodeCount(), 0.0, 0.0, worldX, 50.0);
        node->setLatitude(0.0);
    }

private slots:
    void initTestCase()
    {
        m_pApp = new CVeloraApp;
        m_pApp->InitInstance(QString(), false);
    }
    void cleanupTestCase() { delete m_pApp; }
    // Text counts start from zero in each slot. The document, its path and its modified flag are
    // not reset here.
    void init() { prompts::clearShownTexts(); }

    void saveAsAddsExtensionAndEntersRecentList()
    {
        addNode(100.0);
        prompts::setNextFileName(file("plan"));
        // With an empty path DoSave asks for the name; the queued reply "plan" has no extension
        // and comes back as plan.rfp.
        QVERIFY(commands().DoSave(QString(), true));
        QCOMPARE(commands().path(), file("plan.rfp"));
        QVERIFY(!doc().IsModified());
        QVERIFY(QFile::exists(file("plan.rfp")));
        QCOMPARE(CAppSettings().recentFiles().first(), file("plan.rfp"));
        QVERIFY(m_pApp->mainFrame()->windowTitle().startsWith(QStringLiteral("plan.rfp")));
        // Results and reports are proposed next to the project, under its name.
        QCOMPARE(commands().proposedPath(QStringLiteral("rfr")), file("plan.rfr"));
    }

    void recentListKeepsTenEntries()
    {
        // Twelve additions leave /p/11 down to /p/2, newest first. /p/5 is still among them, so
        // adding it again is the duplicate case: it moves to the front and the count stays ten.
        CAppSettings settings;
        for (int i = 0; i < 12; ++i)
            settings.addRecentFile(QStringLiteral("/p/%1.rfp").arg(i));
        const QStringList files = settings.recentFiles();
        QCOMPARE(files.size(), 10);
        QCOMPARE(files.first(), QStringLiteral("/p/11.rfp"));
        settings.addRecentFile(QStringLiteral("/p/5.rfp"));
        QCOMPARE(settings.recentFiles().first(), QStringLiteral("/p/5.rfp"));
        QCOMPARE(settings.recentFiles().size(), 10);
    }

    void resultsFileIsHandedOverAndNeverOverwrittenByASave()
    {
        // Known by its content: the results block follows the header (the rest is cut off here).
        const QByteArray results("\x18Velora Version :1.02.0.0\x0d\x00"
                                 "ARMA_FLD_BIN\n",
                                 40);
        // The explicit length is needed because the bytes contain a zero: 1 + 24 + 2 + 13 = 40.
        // The literal is split before ARMA because the A would otherwise be read as part of the
        // hex escape.
        writeAll(file("run.rfr"), results);
        QSignalSpy handed(&commands(), &CFileCommands::resultsFileOpened);
        QVERIFY(commands().openDocument(file("run.rfr")));
        QCOMPARE(handed.count(), 1);
        QCOMPARE(handed.at(0).at(0).toString(), file("run.rfr"));
        addNode(100.0);
        // Save asks for a project name instead of writing over the results file.
        prompts::setNextFileName(file("run"));
        commands().OnFileSave();
        QCOMPARE(readAll(file("run.rfr")), results);
        QVERIFY(QFile::exists(file("run.rfp")));
        QCOMPARE(commands().path(), file("run.rfp"));
        // Cancelling that dialog saves nothing.
        QVERIFY(commands().openDocument(file("run.rfr")));
        addNode(100.0);
        commands().OnFileSave();
        QCOMPARE(readAll(file("run.rfr")), results);
        QVERIFY(doc().IsModified());
        // The document outlives the slot, so the next one would otherwise start with unsaved
        // changes.
        doc().SetModifiedFlag(false);
    }

    // The calibration beside a project is read once, with the project, and saved beside it again
    // under a new name; a new document has none.
    void calibrationIsReadWithTheProjectAndSavedBesideIt()
    {
        addNode(100.0);
        QVERIFY(commands().DoSave(file("field.rfp"), true));
        const QByteArray calibration(R"({"parameters": {"buildingAttenuationDb": [12, 20, 40, 0, 0],
                                     "pathLossExponent": 3.25}, "frequencyBand": 1})");
        writeAll(file("field.calibration.json"), calibration);
        // The calibration file was written after the save, so the project has to be opened again
        // before the document holds its text.
        QVERIFY(commands().openDocument(file("field.rfp")));
        QCOMPARE(QByteArray::fromStdString(doc().calibrationText().value_or("")), calibration);

        QFile::remove(file("field.calibration.json")); // what the document holds is what runs use
        QCOMPARE(documentCalibration(doc(), kBand869MHz, "field.calibration.json")->pathLossExponent, 3.25);
        // The file beside field.rfp is gone by now, so the copy can only come from the text kept
        // in the document, byte for byte.
        QVERIFY(commands().DoSave(file("copy.rfp"), true));
        QCOMPARE(readAll(file("copy.calibration.json")), calibration);

        commands().NewUntitledDocument();
        QVERIFY(!doc().calibrationText());
        QVERIFY(prompts::shownTexts().isEmpty());
    }

    void unreadableProjectIsReportedAndLeavesAnEmptyDocument()
    {
        // The version header is complete and the data breaks off three bytes later, 28 bytes in
        // all. That is enough to be taken for a project, hence "could not be read" and not the
        // message for an unknown kind.
        writeAll(file("broken.rfp"), QByteArray("\x18Velora Version :1.02.0.0\x05\x00\x00", 28));
        QVERIFY(!commands().openDocument(file("broken.rfp")));
        QCOMPARE(prompts::shownTexts().size(), 1);
        QVERIFY(prompts::shownTexts().first().contains(QStringLiteral("could not be read")));
        QVERIFY(commands().path().isEmpty());
        QVERIFY(!doc().networks() || doc().networks()->size() == 0);
    }

    void fileKindComesFromTheContentNotTheName()
    {
        addNode(100.0);
        QVERIFY(commands().DoSave(file("kind.rfp"), true));
        QVERIFY(QFile::copy(file("kind.rfp"), file("noext_project")));
        QVERIFY(commands().openDocument(file("noext_project")));
        // One node is right only because the slot before left an empty document, to which this
        // slot added a single node.
        QCOMPARE(doc().GetCurrentNetwork()->nodeCount(), 1);
        QCOMPARE(commands().path(), file("noext_project"));

        // Neither kind: a message, never an empty project that a Save would write.
        writeAll(file("notes"), QByteArray("234;107;\n"));
        prompts::clearShownTexts();
        QVERIFY(!commands().openDocument(file("notes")));
        QCOMPARE(prompts::shownTexts().size(), 1);
        QVERIFY(
            prompts::shownTexts().first().contains(QStringLiteral("neither a project nor a results file")));
        QVERIFY(commands().path().isEmpty());
        // An empty name stands for a cancelled dialog. The refused file left no path, so Save has
        // to ask and then writes nothing.
        prompts::setNextFileName(QString());
        commands().OnFileSave();
        QVERIFY(!QFile::exists(file("notes.rfp")));
    }

    void failedSaveAfterYesStopsTheCaller()
    {
        addNode(100.0);
        QVERIFY(doc().IsModified());
        prompts::setNextAnswer(QMessageBox::Yes);
        prompts::setNextFileName(m_Dir.filePath(QStringLiteral("missing/folder/plan")));
        QVERIFY(!commands().SaveModified());
        QVERIFY(doc().IsModified());
        // The first text is the question whether to save, the second the failure, since the target
        // folder does not exist.
        QCOMPARE(prompts::shownTexts().size(), 2);
        QVERIFY(prompts::shownTexts().at(1).contains(QStringLiteral("could not be saved")));
        prompts::setNextAnswer(QMessageBox::No);
        QVERIFY(commands().SaveModified());
        doc().SetModifiedFlag(false);
    }

    void nodeCoordinatesExport()
    {
        commands().OnFileNew();
        m_pApp->exportNodeCoordinates();
        QCOMPARE(prompts::shownTexts().last(), QStringLiteral("Network has no nodes"));
        addNode(100.0);
        addNode(100.001);
        // The usual name in the data folder is proposed, and the planner may put it elsewhere.
        const QString path = QDir(m_pApp->appDataFolder()).filePath(QStringLiteral("nodeCoordinates.csv"));
        prompts::setNextFileName(path);
        m_pApp->exportNodeCoordinates();
        QCOMPARE(prompts::lastProposal(), path);
        // The node at 100.0 is the origin. The second lies 0.001 world units further along x,
        // which the export turns into 156.54 with two decimals.
        QCOMPARE(readAll(path), QByteArray("0.00,0.00\n156.54,0.00\n"));
        QCOMPARE(prompts::shownTexts().last(), QStringLiteral("File: %1 was saved.").arg(path));
        doc().SetModifiedFlag(false);
    }
};

int main(int argc, char** argv)
{
    // Written out instead of QTEST_MAIN so that the environment is set up before QApplication is
    // constructed.
    initUiTestEnvironment();
    QApplication app(argc, argv);
    DocumentCommandsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "filecommands_test.moc"
