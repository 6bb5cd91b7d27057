// The file types of the desktop integration, as a shared-mime-info reader (Qt's) sees them with the
// installed rules: each kind of file is told from the other by its content alone.
#include <QFile>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "model/network.h"
#include "results/resultsfile.h"

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Results of `nodes` nodes; from about 90 nodes on the results block needs the long size field.
QByteArray generatedResults(arma::uword nodes)
{
    CNetwork network;
    network.setName("Netz");
    ResultsTable table(1, 4);
    for (arma::uword c = 0; c < 4; ++c)
        table.set(0, c, arma::mat(nodes, nodes, arma::fill::value(1.5)));
    const std::string bytes = storeResults(table, arma::mat{1.0, 2.0}, network);
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace

class MimeTypesTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_data;

private slots:
    void initTestCase()
    {
        // Only the system's rules and the program's, as installed.
        QVERIFY(m_data.isValid());
        QVERIFY(QDir().mkpath(m_data.filePath(QStringLiteral("mime/packages"))));
        QVERIFY(QFile::copy(QStringLiteral(VELORA_SOURCE_DIR "/resources/desktop/velora-studio-mime.xml"),
                            m_data.filePath(QStringLiteral("mime/packages/velora-studio.xml"))));
        qputenv("XDG_DATA_HOME", m_data.filePath(QStringLiteral("home")).toLocal8Bit());
        qputenv("XDG_DATA_DIRS", (m_data.path() + QStringLiteral(":/usr/share")).toLocal8Bit());
        // A rule the reader cannot parse is reported as a warning.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }

    void contentTellsTheTypesApart_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("type");
        const QByteArray project = fileBytes(QStringLiteral(VELORA_SOURCE_DIR "/examples/town.rfp"));
        const QByteArray results = generatedResults(2);
        const QByteArray large = generatedResults(100);
        QVERIFY(project.startsWith("\x18Velora Version :"));
        QVERIFY(results.startsWith("\x18Velora Version :"));
        QVERIFY(large.mid(25, 2) == "\xff\xff");
        QTest::newRow("sample project") << project << "application/x-velora-project";
        QTest::newRow("generated results") << results << "application/x-velora-results";
        QTest::newRow("large results") << large << "application/x-velora-results";
        // Results of file version 1.0 carry no version header.
        QTest::newRow("results without header") << results.mid(25) << "application/x-velora-results";
        QTest::newRow("large results without header") << large.mid(25) << "application/x-velora-results";
        QTest::newRow("other bytes") << QByteArray("Velora Version :1.02") << "text/plain";
    }
    void contentTellsTheTypesApart()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, type);
        QCOMPARE(QMimeDatabase().mimeTypeForData(bytes).name(), type);
    }

    void namesAndIconsOfTheTypes()
    {
        QMimeDatabase db;
        const QMimeType project =
            db.mimeTypeForFile(QStringLiteral("plan.rfp"), QMimeDatabase::MatchExtension);
        const QMimeType results =
            db.mimeTypeForFile(QStringLiteral("plan.rfr"), QMimeDatabase::MatchExtension);
        QCOMPARE(project.name(), QStringLiteral("application/x-velora-project"));
        QCOMPARE(results.name(), QStringLiteral("application/x-velora-results"));
        QCOMPARE(project.iconName(), QStringLiteral("application-x-velora-project"));
        QCOMPARE(results.iconName(), QStringLiteral("application-x-velora-results"));
    }
};

QTEST_GUILESS_MAIN(MimeTypesTest)
#include "mimetypes_test.moc"
