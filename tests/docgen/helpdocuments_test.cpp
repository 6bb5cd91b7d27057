// The help documents as a reader gets them: read back with poppler's tools (skipped where they are
// not installed), the user guides must have their chapters, their pictures and many pages, and no
// document may have a line of text cut by the edge of a page's body.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// VELORA_BINARY_DIR must expand to a string literal, because the folder is joined to it at compile
// time. The closing slash lets file names be appended directly.
const QString kFolder = QStringLiteral(VELORA_BINARY_DIR "/share/velora-studio/");
constexpr double points(double mm)
{
    // PDF measures in points, 72 to the inch of 25.4 mm: 20 mm gives about 56.7 pt and 13 mm about
    // 36.9 pt.
    return mm / 25.4 * 72.0;
}
// The body margin the documents are laid out with; the head and foot lines lie within 13 mm of the
// paper's edge.
constexpr double kMargin = points(20.0);
constexpr double kBand = points(13.0);

// Returns what the tool printed, or an empty string if it did not start, took over a minute or
// exited with an error. Callers get no other sign of failure, so they have to check the result.
QString run(const QString& tool, const QStringList& args)
{
    QProcess process;
    process.start(tool, args);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

void requireTools()
{
    for (const char* tool : {"pdftotext", "pdfinfo", "pdfimages"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP("poppler-utils are not installed");
}

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name with "_data" has added.
class HelpDocumentsTest : public QObject {
    Q_OBJECT

private slots:
    void userGuideHasItsChaptersAndPictures_data()
    {
        // Column names and types must match the QFETCH lines of the test.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("headings");
        // The headings are compared literally, so a chapter renamed in the guide has to be renamed
        // here and in the German row.
        QTest::newRow("English") << QStringLiteral("SB_Velora-Studio_EN002.pdf")
                                 << QStringList{"Contents",
                                                "The window",
                                                "Planning a network step by step",
                                                "Simulating the network",
                                                "The robustness warning",
                                                "Analysing a DI-file",
                                                "Metadata",
                                                "Node tables",
                                                "Column reference",
                                                "GIS export",
                                                "File types",
                                                "The command line",
                                                "Map service settings",
                                                "Troubleshooting"};
        QTest::newRow("German") << QStringLiteral("SB_Velora-Studio_DE002.pdf")
                                << QStringList{"Inhalt",
                                               "Das Fenster",
                                               "Ein Netz planen, Schritt für Schritt",
                                               "Das Netz simulieren",
                                               "Die Robustheitswarnung",
                                               "Eine DI-Datei analysieren",
                                               "Metadaten",
                                               "Knotentabellen",
                                               "Die Spalten",
                                               "GIS-Export",
                                               "Dateitypen",
                                               "Die Kommandozeile",
                                               "Einstellungen des Kartendienstes",
                                               "Fehlerbehebung"};
    }

    void userGuideHasItsChaptersAndPictures()
    {
        requireTools();
        QFETCH(QString, file);
        QFETCH(QStringList, headings);
        const QString path = kFolder + file;
        // Checked first with the path as message; otherwise a missing file would show up as a page
        // count of 0.
        QVERIFY2(QFile::exists(path), qPrintable(path));

        const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
        // Without a match captured(1) is empty and toInt() gives 0, so a failed pdfinfo fails the
        // check on the next line.
        const int pageCount = pages.match(run(QStringLiteral("pdfinfo"), {path})).captured(1).toInt();
        QVERIFY2(pageCount >= 12, qPrintable(QString::number(pageCount)));

        // The compatibility form spells out the ligatures ("ﬁ") the fonts print.
        const QString text = run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")})
                                 .normalized(QString::NormalizationForm_KC);
        // A heading must stand on one line of the extracted text; one wrapped onto a second line
        // would not be found.
        for (const QString& heading : headings)
            QVERIFY2(text.contains(heading), qPrintable(heading));
        // Every command of the command-line tool is described.
        for (const char* command :
             {"inspect", "simulate", "di", "import-nodes", "export-geojson", "export-kml", "export-csv",
              "export-metadata", "export-coordinates", "generate-example"})
            QVERIFY2(text.contains(QStringLiteral("velora %1 ").arg(QLatin1String(command))), command);

        // The screenshots and the marker icons; each listed image is one row of pdfimages.
        const QStringList images =
            run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path})
                .split(QLatin1Char('\n'))
                .filter(QRegularExpression(QStringLiteral("^\\s*\\d+\\s+\\d+\\s+image\\s")));
        // The filter keeps rows that start with two numbers and the type "image", which drops the
        // table head and the rows for masks.
        QVERIFY2(images.size() >= 12, qPrintable(QString::number(images.size())));
        // Width and height follow the type, so this counts pictures of exactly 1280 by 860 pixels;
        // a screenshot taken at another size is not counted.
        const QStringList large =
            images.filter(QRegularExpression(QStringLiteral("image\\s+1280\\s+860\\s")));
        QVERIFY2(large.size() >= 6, qPrintable(images.join(QLatin1Char('\n'))));
    }

    // The licence is checked for layout here too, though it has no chapter list above.
    void noLineIsCutAndNoPageIsBlank_data()
    {
        QTest::addColumn<QString>("file");
        for (const char* file :
             {"SB_Velora-Studio_EN002.pdf", "SB_Velora-Studio_DE002.pdf", "Licence-de-en-fr.pdf"})
            QTest::newRow(file) << QString::fromLatin1(file);
    }

    // A line drawn across an edge of the body is cut there, and one drawn beyond it is hidden; only
    // the head and foot lines lie in the margins. A page with neither a word nor a picture in its
    // body is a page break gone wrong.
    void noLineIsCutAndNoPageIsBlank()
    {
        requireTools();
        QFETCH(QString, file);
        // With -bbox pdftotext writes XHTML: page elements with their size, and in them word
        // elements with their edges in points, measured from the top left.
        const QString boxes =
            run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), kFolder + file, QStringLiteral("-")});
        // An empty string means that the tool failed.
        QVERIFY(!boxes.isEmpty());
        QXmlStreamReader xml(boxes);
        int page = 0;
        int words = 0;
        // Numbers, counted from 1, of the pages with something in the body. Words add to it in the
        // loop, pictures after it.
        QSet<int> filled;
        double height = 0;
        double width = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const auto attributes = xml.attributes();
            if (xml.name() == QLatin1String("page")) {
                // A page element opens before its words, so height and width are those of the page
                // the next words stand on.
                ++page;
                height = attributes.value(QLatin1String("height")).toDouble();
                width = attributes.value(QLatin1String("width")).toDouble();
            } else if (xml.name() == QLatin1String("word")) {
                ++words;
                const double top = attributes.value(QLatin1String("yMin")).toDouble();
                const double bottom = attributes.value(QLatin1String("yMax")).toDouble();
                const double left = attributes.value(QLatin1String("xMin")).toDouble();
                const double right = attributes.value(QLatin1String("xMax")).toDouble();
                // Half a point of tolerance absorbs rounding. On a page 842 pt high the body
                // reaches from about 56.2 to 785.8 pt.
                const bool inBody = top >= kMargin - 0.5 && bottom <= height - kMargin + 0.5
                                    && left >= kMargin - 0.5 && right <= width - kMargin + 0.5;
                // The whole word must lie in the band: on the same page it ends above 36.9 pt or
                // starts below 805.1 pt. A word between band and body fails.
                const bool inHeadOrFoot = bottom <= kBand || top >= height - kBand;
                // Head and foot words do not count, so a page with nothing but its page number is
                // still blank.
                if (inBody)
                    filled.insert(page);
                QVERIFY2(inBody || inHeadOrFoot,
                         qPrintable(QStringLiteral("page %1: \"%2\" at (%3, %4) to (%5, %6) pt")
                                        .arg(page)
                                        .arg(xml.readElementText())
                                        .arg(left)
                                        .arg(top)
                                        .arg(right)
                                        .arg(bottom)));
            }
        }
        // atEnd() is also true after a parse error, so this tells a complete read from one that
        // broke off.
        QVERIFY(!xml.hasError());
        // Guards against a document without readable text, for which the loop would have had
        // nothing to object to.
        QVERIFY(words > 100);
        // The first column is the page number. MultilineOption makes ^ match at each row, as the
        // output is not split into lines here.
        static const QRegularExpression picture(QStringLiteral("^\\s*(\\d+)\\s+\\d+\\s+image\\s"),
                                                QRegularExpression::MultilineOption);
        const QString pictures = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), kFolder + file});
        for (auto it = picture.globalMatch(pictures); it.hasNext();)
            filled.insert(it.next().captured(1).toInt());
        // Runs over the page elements counted above, so a page that neither source mentioned is
        // reported by its number.
        for (int p = 1; p <= page; ++p)
            QVERIFY2(filled.contains(p), qPrintable(QStringLiteral("page %1 is blank").arg(p)));
    }
};

// No GUI application is created, so the test needs no display.
QTEST_GUILESS_MAIN(HelpDocumentsTest)
#include "helpdocuments_test.moc"
