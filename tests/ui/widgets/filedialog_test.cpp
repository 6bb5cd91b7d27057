/*
 * Types names into a CFileDialog opened for saving, calls accept() and checks the confirmed path
 * or the recorded prompt. The dialog built with the copy title and the *.txt filter is in metadata
 * mode, where the file name has to pass extra rules; the one built for *.rfp projects is not.
 * Prompts are kept quiet and gathered in a shared list, so it is cleared before a check depends on
 * it.
 */
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "strings/localizedstring.h"
#include "ui/app/uitext.h"
#include "ui/widgets/filedialog.h"
#include "ui/widgets/prompts.h"

class FileDialogTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        QVERIFY(SetLanguage("eng").loaded);
        prompts::setQuiet(true);
        QVERIFY(dir.isValid());
    }

    void metadataNamesAreCheckedOnOk_data()
    {
        QTest::addColumn<QString>("typed");
        // Holds the string id of the expected message, or 0 when the name is accepted; saved is
        // not read for refused rows.
        QTest::addColumn<unsigned>("rejection");
        QTest::addColumn<QString>("saved");
        QTest::newRow("no extension") << "MDnetwork" << 0u << "MDnetwork.txt";
        // The 13 characters before the extension are too many, while the 9 of "MDnetwork" pass.
        QTest::newRow("base too long") << "MD12345678901.txt" << IDS_MAXMETADATAFILENAME << "";
        QTest::newRow("lower case md") << "md.txt" << 0u << "MD.txt";
        QTest::newRow("no MD") << "network.txt" << IDS_MUSTSTARTWITHMD << "";
        QTest::newRow("other extension") << "MDnet.csv" << IDS_EXTMUSTBETXT << "";
        // The extension check is case-sensitive: ".TXT" does not count as ".txt", so the extension
        // is appended after it.
        QTest::newRow("upper-case extension") << "MDnet.TXT" << 0u << "MDnet.TXT.txt";
        // Only the two-letter prefix is raised to upper case; the rest stays as typed.
        QTest::newRow("typed md_net") << "md_net" << 0u << "MD_net.txt";
    }

    void metadataNamesAreCheckedOnOk()
    {
        QFETCH(QString, typed);
        QFETCH(unsigned, rejection);
        QFETCH(QString, saved);
        CFileDialog dialog(nullptr, false, uiText(MY_IDS_SAVEFILECOPY), "Velora-Studio (*.txt)");
        QVERIFY(dialog.metadataMode());
        dialog.setDirectory(dir.path());
        // open() returns at once, where exec() would block the test in its own event loop.
        dialog.open();
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(name);
        name->setText(typed);
        prompts::clearShownTexts();
        dialog.accept();
        if (rejection) {
            // A refused name leaves the dialog open for another try, so the test has to close it
            // itself.
            QVERIFY(dialog.isVisible());
            QCOMPARE(prompts::shownTexts(), QStringList{uiText(rejection)});
            dialog.reject();
        } else {
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QVERIFY(prompts::shownTexts().isEmpty());
            QCOMPARE(QFileInfo(dialog.confirmedPath()).fileName(), saved);
        }
    }

    void typedFoldersAreOpenedAndTheRulesAreForTheFileName()
    {
        // This name is 25 characters long and lacks the MD prefix, so it would be refused if it
        // were taken for a file name.
        QVERIFY(QDir(dir.path()).mkpath("a folder with a long name"));
        CFileDialog dialog(nullptr, false, uiText(MY_IDS_SAVEFILECOPY), "Velora-Studio (*.txt)");
        dialog.setDirectory(dir.path());
        dialog.open();
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        prompts::clearShownTexts();
        name->setText("a folder with a long name");
        dialog.accept();
        QVERIFY(dialog.isVisible());
        QVERIFY(prompts::shownTexts().isEmpty());
        QCOMPARE(QDir(dialog.directory()).dirName(), QStringLiteral("a folder with a long name"));

        // The first accept() moved into the folder, so go back to its parent before typing a path
        // relative to it.
        dialog.setDirectory(dir.path());
        name->setText("a folder with a long name/md_net");
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(prompts::shownTexts().isEmpty());
        QCOMPARE(dialog.confirmedPath(), dir.filePath("a folder with a long name/MD_net.txt"));
    }

    void projectSavesAreNotSubjectToTheMetadataRules()
    {
        CFileDialog dialog(nullptr, false, uiText(IDS_SAVE), "Velora-Studio (*.rfp)");
        QVERIFY(!dialog.metadataMode());
        dialog.setDirectory(dir.path());
        dialog.open();
        // The same base name is refused in metadata mode for lacking MD; here it only gains
        // ".rfp".
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText("network");
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(QFileInfo(dialog.confirmedPath()).fileName(), QStringLiteral("network.rfp"));
        QCOMPARE(dialog.labelText(QFileDialog::Accept), uiText(IDS_SAVE));
        QCOMPARE(dialog.labelText(QFileDialog::FileName), uiText(IDS_FILENAME_LABEL));
    }
};

QTEST_MAIN(FileDialogTest)
#include "filedialog_test.moc"
