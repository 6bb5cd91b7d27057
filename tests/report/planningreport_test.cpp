// The planning report as a reader gets it: written to PDF and read back with poppler's tools
// (skipped where they are not installed).
#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

#include "../support/oneresultrow.h"
#include "analysis/difile.h"
#include "display/planningreport.h"
#include "engine/towngenerator.h"
#include "model/network.h"
#include "model/projectfile.h"
#include "model/veloradoc.h"
#include "model/worldposition.h"
#include "report/maplabels.h"
#include "report/planningreportwriter.h"
#include "report/reportmap.h"
#include "report/reporttext.h"
#include "results/resultsfile.h"
#include "strings/localizedstring.h"
#include "tiles/tilecache.h"

#include "../sanitizer.h"
#include "../tiles/offlinemapfixture.h"

namespace {

const QString kTown = QStringLiteral(VELORA_SOURCE_DIR "/examples/town.rfp");
const QString kTownDI = QStringLiteral(VELORA_SOURCE_DIR "/examples/town_DAG.csv");
const QString kVelora = QStringLiteral(VELORA_BINARY_DIR "/src/velora");

QString run(const QString& tool, const QStringList& args)
{
    // A tool that cannot start, runs longer than two minutes or exits with an error gives an empty
    // string. The exit code and error output are not passed on, so a test that needs them starts
    // its own process.
    QProcess process;
    process.start(tool, args);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of every page, in page order, with ligatures ("fi") spelt out as a reader searches.
QStringList pagesOf(const QString& pdf)
{
    // The layout option keeps table columns on one line, which the row patterns below depend on,
    // and the final dash sends the text to standard output. Compatibility normalisation also turns
    // the ellipsis into three dots, so tests that look for that character read the PDF themselves.
    QStringList pages =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
            .normalized(QString::NormalizationForm_KC)
            .split(QLatin1Char('\f'));
    // pdftotext ends each page with a form feed, so splitting the text of two pages gives a third,
    // empty piece. Dropping it makes the list's size the number of pages.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Width and height of every picture in the PDF.
QList<QSize> picturesOf(const QString& pdf)
{
    QList<QSize> sizes;
    // A row starts with page number, image number and the word image, followed by width and
    // height: from "2 0 image 2400 1500" the captures are 2400 and 1500. Multiline mode lets the
    // anchor match at every row; the heading lines fail on the leading digits.
    static const QRegularExpression line(QStringLiteral("^\\s*\\d+\\s+\\d+\\s+image\\s+(\\d+)\\s+(\\d+)"),
                                         QRegularExpression::MultilineOption);
    const QString list = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    for (auto it = line.globalMatch(list); it.hasNext();) {
        const auto m = it.next();
        sizes << QSize(m.captured(1).toInt(), m.captured(2).toInt());
    }
    return sizes;
}

// A small fixed dash-free number, as the report prints figures of merit.
QString merit(double value)
{
    // Rows are compared as text, so the digits must match those in the report: 2.5 has to be
    // "2.5000".
    return QString::number(value, 'f', 4);
}

} // namespace

// Runs the built program once on the sample project, then writes reports to PDF and compares the
// text, pictures and fonts found there with the model and with the figures of that run.
// initTestCase fills the results path and the simulation's JSON, which the tests on results read,
// so it has to come first; cleanup restores the language after each test. The tests write PDFs
// under distinct names into one shared temporary folder, and the map and label tests call the
// drawing and placing functions directly.
class PlanningReportTest : public QObject {
    Q_OBJECT

private slots:
    // A skip or failure here keeps Qt Test from running the other test functions, so none of them
    // checks again for the tools or the simulation's results.
    void initTestCase()
    {
        for (const char* tool : {"pdftotext", "pdfinfo", "pdfimages", "pdffonts"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP("poppler-utils are not installed");
        QVERIFY(m_Dir.isValid());
        m_strResults = m_Dir.filePath(QStringLiteral("town.rfr"));
        // One run supplies both forms of the results: -o writes the file that the report is built
        // from, and --json prints the figures the PDF is checked against.
        const QString json = run(kVelora, {QStringLiteral("simulate"), kTown, QStringLiteral("--json"),
                                           QStringLiteral("-q"), QStringLiteral("-o"), m_strResults});
        m_Simulated = QJsonDocument::fromJson(json.toUtf8()).object();
        // A failed run gives no text, which parses to an empty object; a valid report without
        // result rows is caught by the second check.
        QVERIFY2(!m_Simulated.isEmpty(), "velora simulate --json gave no report");
        QVERIFY(!m_Simulated.value(QStringLiteral("results")).toArray().isEmpty());
    }

    // The language applies to the whole process. Qt Test calls this after each test function, also
    // a failed one, so the next starts in English.
    void cleanup() { SetLanguage("eng"); }

    // The sample project with its best result and its DI-file: every section, every node, the map
    // picture, and the figures of the simulation.
    void townReportHoldsSectionsNodesMapAndTheRunsFigures()
    {
        SetLanguage("eng");
        CVeloraDoc doc;
        OnOpenDocument(doc, kTown.toStdString());
        const CNetwork& network = *doc.GetCurrentNetwork();
        const LoadedResults results = loadResultsFile(m_strResults.toStdString());
        const std::string diText = ReadDIFile(kTownDI.toStdString());
        CPlanningReport::Facts facts;
        facts.projectFile = "town.rfp";
        facts.date = "2024-05-01";
        // Index 0 picks the first result row, which the headings below call result 1. The DI text
        // is handed over already read, together with the name shown for it.
        const CPlanningReport report = BuildPlanningReport(
            network, facts, ReportResults{results.table, results.rankVector, 0, "town.rfr"},
            ReportDI{diText, "town_DAG.csv"});
        const QString pdf = m_Dir.filePath(QStringLiteral("town.pdf"));
        QCOMPARE(writePlanningReport(pdf, report, {}), QString());

        const QStringList pages = pagesOf(pdf);
        QVERIFY2(pages.size() >= 5, qPrintable(QString::number(pages.size())));
        const QString all = pages.join(QLatin1Char('\n'));
        // The title page carries the facts and the contents, with the page of every section.
        for (const char* fact :
             {"Planning report", "Project file:", "town.rfp", "town.rfr", "DI-file:", "town_DAG.csv",
              "2024-05-01", "Program version:", "869 MHz", "100 bit/s", "Contents"})
            QVERIFY2(pages.first().contains(QLatin1String(fact)), fact);
        for (const char* heading :
             {"Map of the network", "Nodes", "Customer data", "Robustness", "Results", "Routes of result 1",
              "Unreachable nodes", "Comparison with the real network", "Links",
              "Routes of result 1 and of the real network"}) {
            static const QRegularExpression dots(QStringLiteral("\\s+(\\d+)\\s*$"));
            // The pattern has to cover the whole contents line, heading then page number, so
            // "Routes of result 1" is not satisfied by the line "Routes of result 1 and of the
            // real network". The captured number is then followed to that page.
            const QRegularExpression entry(QStringLiteral("^\\s*%1\\s+(\\d+)\\s*$")
                                               .arg(QRegularExpression::escape(QLatin1String(heading))),
                                           QRegularExpression::MultilineOption);
            const auto m = entry.match(pages.first());
            QVERIFY2(m.hasMatch(), heading);
            const int page = m.captured(1).toInt();
            // Page 1 is the title page with the contents, so a section starts on page 2 at the
            // earliest. Printed numbers count from 1 and the list from 0, hence page - 1.
            QVERIFY2(page >= 2 && page <= pages.size(), heading);
            QVERIFY2(pages.at(page - 1).contains(QLatin1String(heading)), heading);
        }
        QVERIFY(pages.last().contains(QStringLiteral("Page %1").arg(pages.size())));

        for (int i = 0; i < network.nodeCount(); ++i)
            QVERIFY2(all.contains(QString::fromStdString(report.nodes[static_cast<size_t>(i)].name)),
                     report.nodes[static_cast<size_t>(i)].name.c_str());

        // The figures of the run, as `velora simulate --json` gives them.
        const int cut = m_Simulated.value(QStringLiteral("minimalCutSize")).toInt();
        QVERIFY(all.contains(QStringLiteral("Minimal cut found: %1 good links").arg(cut)));
        for (const QJsonValue row : m_Simulated.value(QStringLiteral("results")).toArray()) {
            const QJsonObject r = row.toObject();
            const double queue = r.value(QStringLiteral("finalLongestQueue")).toDouble();
            const QString figure = merit(queue);
            // The column shows 10 minus the longest queue with one decimal: a queue of 2.5 gives a
            // headroom of "7.5" beside the figure "2.5000".
            const QString headroom = QString::number(10.0 - queue, 'f', 1);
            const QString names =
                r.value(QStringLiteral("aggregationNames")).toVariant().toStringList().join(", ");
            // A row reads number, names, headroom, figure, rank. The second arg call fills %2 to
            // %4 in one pass, so a percent sign in a name cannot be taken for one of those places;
            // the names and decimal points are escaped to match literally.
            const QRegularExpression line(QStringLiteral("^\\s*%1\\s+%2\\s+%3\\s+%4\\s+%5\\s*$")
                                              .arg(r.value(QStringLiteral("row")).toInt())
                                              .arg(QRegularExpression::escape(names),
                                                   QRegularExpression::escape(headroom),
                                                   QRegularExpression::escape(figure))
                                              .arg(r.value(QStringLiteral("rank")).toInt()),
                                          QRegularExpression::MultilineOption);
            QVERIFY2(line.match(all).hasMatch(), qPrintable(names + " " + figure));
        }
        QVERIFY(report.robustness.has_value());
        QCOMPARE(static_cast<qsizetype>(report.robustness->weakNodes.size()),
                 m_Simulated.value(QStringLiteral("weakNodes")).toArray().size());

        // Each node's route row carries its load as the simulation states it.
        const QJsonArray loads = m_Simulated.value(QStringLiteral("results"))
                                     .toArray()
                                     .first()
                                     .toObject()
                                     .value(QStringLiteral("load"))
                                     .toArray();
        QCOMPARE(loads.size(), network.nodeCount());
        for (const QJsonValue value : loads) {
            // The share is a fraction and is printed as a percentage: 0.0125 becomes "1.25 %". The
            // lone % in the pattern is not followed by a digit, so arg leaves it as it is. The
            // columns between the name and the forwarded count are skipped with a wildcard.
            const QJsonObject load = value.toObject();
            const QRegularExpression line(
                QStringLiteral("^\\s*%1\\s.*\\s%2\\s+%3 %\\s+%4\\s*$")
                    .arg(QRegularExpression::escape(load.value(QStringLiteral("name")).toString()))
                    .arg(load.value(QStringLiteral("forwardedFor")).toInt())
                    .arg(
                        QString::number(100 * load.value(QStringLiteral("transmitShare")).toDouble(), 'f', 2),
                        QString::number(load.value(QStringLiteral("batteryYears")).toDouble(), 'f', 1)),
                QRegularExpression::MultilineOption);
            QVERIFY2(line.match(all).hasMatch(), qPrintable(line.pattern()));
        }

        // The comparison counts every device and every neighbour the DI-file lists.
        int reported = 0;
        // Counts neighbour entries rather than distinct links: a link that both its ends list adds
        // two.
        for (const ClientDAGInfos& device : parseDIText(diText))
            reported += static_cast<int>(device.neighbours.size());
        QVERIFY(reported > 0);
        // arg replaces both places marked %1, so 40 nodes must read "40 / 40".
        QVERIFY(all.contains(QRegularExpression(
            QStringLiteral("Nodes with a line in the DI-file:\\s+%1 / %1").arg(network.nodeCount()))));
        QVERIFY(all.contains(
            QRegularExpression(QStringLiteral("Links the devices report:\\s+%1\\n").arg(reported))));

        // Every device of the DI-file has its row beside the plan, the aggregation nodes too.
        const QString beside =
            all.mid(all.lastIndexOf(QStringLiteral("Routes of result 1 and of the real network")));
        // The search text starts at the last occurrence of the heading because the contents page
        // holds the same words. A row passes with one of the four outcomes, whichever it is.
        for (const CPlanningReport::Node& node : report.nodes)
            QVERIFY2(
                beside.contains(QRegularExpression(
                    QStringLiteral("^\\s*%1\\s.*(as planned|other next hop|other number of hops|no route)")
                        .arg(QRegularExpression::escape(QString::fromStdString(node.name))),
                    QRegularExpression::MultilineOption)),
                node.name.c_str());

        // What a reader searches for is in the text as written, and the document says what it is.
        const QString raw = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(raw.contains(QStringLiteral("Project file:")));
        // The text must come straight from pdftotext here: pagesOf normalises ligatures away, and
        // this check could never fail on its output.
        QVERIFY(!raw.contains(QRegularExpression(QStringLiteral("[\\x{fb00}-\\x{fb06}]"))));
        const QString info = run(QStringLiteral("pdfinfo"), {pdf});
        for (const char* field : {"Author:\\s+Velora Studio", "Subject:\\s+Radio network plan: Freising-Nord",
                                  "Keywords:\\s+radio network", "Title:\\s+Planning report Freising-Nord"})
            QVERIFY2(info.contains(QRegularExpression(QLatin1String(field))), field);
        // pdffonts prints two heading lines before the fonts. The first of the three yes/no
        // columns says whether the font is embedded, so that one must be yes and the others may be
        // either.
        const QStringList fonts = run(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n')).mid(2);
        for (const QString& font : fonts)
            if (!font.trimmed().isEmpty())
                QVERIFY2(font.contains(
                             QRegularExpression(QStringLiteral("\\syes\\s+(yes|no)\\s+(yes|no)\\s+\\d+"))),
                         qPrintable(font));

        // The map is one picture across the body's width, not a stamp.
        const QList<QSize> pictures = picturesOf(pdf);
        QCOMPARE(pictures.size(), 1);
        QVERIFY(pictures.first().width() >= 2000);
        QVERIFY(pictures.first().height() >= 1200);
    }

    // Qt Test calls this first and then runs the test of the same name once for each row.
    void reportSpeaksTheChosenLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("deu") << "deu"
                             << QStringList{"Planungsbericht", "Inhalt", "Robustheit", "Seite 2",
                                            "Anzahl Knoten:"};
        QTest::newRow("fra") << "fra"
                             << QStringList{"Rapport de planification", "Sommaire", "Robustesse", "Page 2",
                                            "Nombre de nœuds :"};
    }
    void reportSpeaksTheChosenLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, texts);
        SetLanguage(language.toStdString());
        CVeloraDoc doc;
        OnOpenDocument(doc, kTown.toStdString());
        const CPlanningReport report = BuildPlanningReport(*doc.GetCurrentNetwork(), {}, std::nullopt);
        const QString pdf = m_Dir.filePath(language + QStringLiteral(".pdf"));
        QCOMPARE(writePlanningReport(pdf, report, {}), QString());
        const QString all = pagesOf(pdf).join(QLatin1Char('\n'));
        for (const QString& text : texts)
            QVERIFY2(all.contains(text), qPrintable(text));
        QVERIFY(!all.contains(QStringLiteral("IDS_")));
    }

    // 300 nodes in a few seconds, the node table running over several pages with its header on each,
    // and no row parting at a page's edge when its customer record takes several lines.
    void largeNetworkIsQuickAndItsTablesRunOverPages()
    {
        SetLanguage("eng");
        // The fixed seed gives the same town in each run, and the single made-up result row spares
        // the test a simulation.
        const auto network = generateTownNetwork({.nodeCount = 300, .flaggedCount = 10, .seed = 7});
        const ResultsTable table = oneResultRow(*network, 0);
        const arma::mat rank{1.0};
        QElapsedTimer clock;
        clock.start();
        CPlanningReport report =
            BuildPlanningReport(*network, {}, ReportResults{table, rank, 0, "large.rfr"});
        // Customer records as the sample project has them, which wrap on every row, and longer
        // contacts on some.
        for (size_t i = 0; i < report.nodes.size(); ++i) {
            CPlanningReport::Node& node = report.nodes[i];
            const std::string house = std::to_string(2 * i + 3);
            node.customerId = "K-" + std::to_string(40100 + i);
            node.customerName = "Huber, Haus " + house;
            node.address = "Lindenstraße " + house + ", 85354 Freising";
            node.stationAddress = std::to_string(1 + i / 8);
            node.contacts =
                "Email: haus" + house + "@example.org; Mobile: 0171 55" + std::to_string(1000 + i);
            // For every seventh node, i % 4 sets the number of extra entries: node 7 gets three,
            // node 14 two, node 21 one, node 28 none.
            if (i % 7 == 0)
                for (size_t more = 0; more < i % 4; ++more)
                    node.contacts += "; Fax: 08161 44 12 3" + std::to_string(more);
        }
        const QString pdf = m_Dir.filePath(QStringLiteral("large.pdf"));
        QCOMPARE(writePlanningReport(pdf, report, {}), QString());
        // About 2 s on a free machine; the bound leaves room for a two-core machine running other
        // tests beside this one and still catches a writer that lays the document out per row.
        if (!kUnderAddressSanitizer)
            QVERIFY2(clock.elapsed() < 15000, qPrintable(QString::number(clock.elapsed())));

        const QStringList pages = pagesOf(pdf);
        // Each page counts once however often the heading stands on it, and three pages show that
        // the header is repeated when the table runs on.
        int nodeTablePages = 0;
        for (const QString& page : pages)
            nodeTablePages +=
                page.contains(QRegularExpression(QStringLiteral("Name\\s+Serial number\\s+Building type")));
        QVERIFY2(nodeTablePages >= 3, qPrintable(QString::number(nodeTablePages)));
        const QString all = pages.join(QLatin1Char('\n'));
        QVERIFY(all.contains(QString::fromStdString(report.nodes.back().name)));
        QVERIFY(pictures(pdf).first().width() >= 2000);
        // A row's further lines are indented below its name: none may open a page of a table.
        static const QRegularExpression tableHeader(
            QStringLiteral("^Name\\s+(Serial number|Customer ID|Aggregation node)\\s.*\\n(.*)$"),
            QRegularExpression::MultilineOption);
        // The first capture tells which table the header belongs to and the second is the line
        // directly below it. Names from the generator start with "Node_#"; a continued row would
        // put an indented line there and fail.
        int customerPages = 0;
        for (const QString& page : pages)
            for (auto it = tableHeader.globalMatch(page); it.hasNext();) {
                const auto m = it.next();
                customerPages += m.captured(1) == QLatin1String("Customer ID");
                QVERIFY2(m.captured(2).startsWith(QLatin1String("Node_#")), qPrintable(m.captured(2)));
            }
        QVERIFY2(customerPages >= 5, qPrintable(QString::number(customerPages)));
    }

    // Cached tiles are drawn under the network where they are kept; without them the background is plain.
    void mapLiesOnCachedTilesWhenThereAreAny()
    {
        CVeloraDoc doc;
        OnOpenDocument(doc, kTown.toStdString());
        const CPlanningReport report = BuildPlanningReport(*doc.GetCurrentNetwork(), {}, std::nullopt);
        const QColor tileColour(0xff, 0x00, 0xff);
        // Reads every 16th pixel in both directions and compares the exact colour, so smoothed or
        // covered pixels do not count.
        const auto magentaShare = [&](const QImage& image) {
            int hits = 0;
            for (int y = 0; y < image.height(); y += 16)
                for (int x = 0; x < image.width(); x += 16)
                    hits += image.pixelColor(x, y) == tileColour;
            const int samples = (image.width() / 16) * (image.height() / 16);
            return hits / double(samples);
        };

        QTemporaryDir tiles;
        // An empty tile folder gives the baseline: with no magenta in the plain map, the colour
        // can come from nothing but the tiles later.
        const CReportMapPicture plain = drawReportMap(report, CTileCache(tiles.path()), 1000, 150, {});
        QVERIFY(!plain.onTiles);
        QCOMPARE(magentaShare(plain.image), 0.0);

        // Every zoom's tiles around the town, so that whichever the map takes is there.
        QImage tile(256, 256, QImage::Format_RGB32);
        tile.fill(tileColour);
        const CPlanningReport::Node& centre = report.nodes.front();
        const WorldPosition w = worldPositionOf(centre.latitude, centre.longitude);
        for (int zoom = 0; zoom <= 19; ++zoom) {
            // World coordinates count 256 units across the whole map, so scaling by 2^zoom and
            // dividing by 256 gives the tile index: x = 136 at zoom 4 is 136 * 16 / 256 = 8.5,
            // hence tile 8.
            const int x = static_cast<int>(w.x * std::ldexp(1.0, zoom) / 256.0);
            const int y = static_cast<int>(w.y * std::ldexp(1.0, zoom) / 256.0);
            for (int dx = -3; dx <= 3; ++dx)
                for (int dy = -3; dy <= 3; ++dy) {
                    const QString folder = QStringLiteral("%1/%2/%3").arg(tiles.path()).arg(zoom).arg(x + dx);
                    QVERIFY(QDir().mkpath(folder));
                    QVERIFY(tile.save(QStringLiteral("%1/%2.png").arg(folder).arg(y + dy)));
                }
        }
        // A file that is no tile is passed over.
        QFile bad(QStringLiteral("%1/0/0/1.png").arg(tiles.path()));
        // This replaces a tile written above. Zoom 0 has the single tile 0/0/0, so the map itself
        // does not need the one at y = 1.
        QVERIFY(bad.open(QIODevice::WriteOnly) && bad.write("not a picture") > 0);
        bad.close();
        QVERIFY(CTileCache(tiles.path()).tile(0, 0, 1).isNull());

        const CReportMapPicture onTiles = drawReportMap(report, CTileCache(tiles.path()), 1000, 150, {});
        QVERIFY(onTiles.onTiles);
        QVERIFY2(magentaShare(onTiles.image) > 0.5, qPrintable(QString::number(magentaShare(onTiles.image))));
    }

    // The sample's report on an offline map of its town has that map under the nodes; without one
    // (and with an empty tile cache) the report says its map is drawn on a plain background, and a
    // damaged offline map is an error that writes nothing.
    void offlineMapLiesUnderTheNodes()
    {
        QTemporaryDir dir;
        QString error;
        const QString mbtiles = makeOfflineMap(QDir(dir.path()), {11.73, 48.39, 11.77, 48.415}, error);
        QVERIFY2(!mbtiles.isEmpty(), qPrintable(error));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child process gets configuration and cache folders of its own. Otherwise the user's
        // settings or cached tiles could end up under the plain map.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
        // Starts the program directly because this test needs the changed environment and the exit
        // code, which run() does not give.
        const auto report = [&](const QString& pdf, const QStringList& more) {
            QProcess process;
            process.setProcessEnvironment(environment);
            process.start(kVelora,
                          QStringList{QStringLiteral("report"), kTown, QStringLiteral("-o"), pdf} + more);
            process.waitForFinished(120000);
            return process.exitCode();
        };
        // The share of the map picture in the offline map's two colours.
        const auto offlineShare = [&](const QString& pdf) {
            // pdfimages puts a dash and a number after this prefix, so each PDF's pictures keep
            // the PDF's name and the two reports are not mixed up.
            const QString prefix = dir.filePath(QFileInfo(pdf).completeBaseName());
            run(QStringLiteral("pdfimages"), {QStringLiteral("-png"), pdf, prefix});
            QImage map;
            for (const QFileInfo& file :
                 QDir(dir.path()).entryInfoList({QFileInfo(prefix).fileName() + "-*.png"})) {
                const QImage image(file.filePath());
                if (image.width() > map.width())
                    map = image;
            }
            int hits = 0, seen = 0;
            for (int y = 0; y < map.height(); y += 8)
                for (int x = 0; x < map.width(); x += 8, ++seen) {
                    const QColor c = map.pixelColor(x, y);
                    hits += c == kOfflineNorth || c == kOfflineSouth;
                }
            // With no picture found the result is -1, which satisfies neither the check for
            // exactly 0 nor the one for more than one half.
            return seen ? hits / double(seen) : -1.0;
        };
        const QString plain = dir.filePath(QStringLiteral("plain.pdf"));
        const QString onMap = dir.filePath(QStringLiteral("onmap.pdf"));
        QCOMPARE(report(plain, {}), 0);
        QCOMPARE(report(onMap, {QStringLiteral("--offline-map"), mbtiles}), 0);
        const QString plainNote = QStringLiteral("the map is drawn on a plain background");
        // The sentence may be broken over lines on the page; simplified() turns each run of white
        // space into one space so that it is found whole.
        QVERIFY(pagesOf(plain).join(QLatin1Char(' ')).simplified().contains(plainNote));
        QVERIFY(!pagesOf(onMap).join(QLatin1Char(' ')).simplified().contains(plainNote));
        QCOMPARE(offlineShare(plain), 0.0);
        const double share = offlineShare(onMap);
        QVERIFY2(share > 0.5, qPrintable(QString::number(share)));

        QFile whole(mbtiles);
        QVERIFY(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        QFile cut(dir.filePath(QStringLiteral("cut.mbtiles")));
        // The first half of a valid file still starts like one, so the program cannot reject it by
        // its first bytes alone.
        QVERIFY(cut.open(QIODevice::WriteOnly) && cut.write(bytes.left(bytes.size() / 2)) > 0);
        cut.close();
        const QString refused = dir.filePath(QStringLiteral("refused.pdf"));
        QCOMPARE(report(refused, {QStringLiteral("--offline-map"), cut.fileName()}), 2);
        QVERIFY(!QFile::exists(refused));
    }

    // Names of any length and with control characters: cut with a mark in the tables and on the
    // map, shown as \xNN, and laid out in time that follows the nodes, not the characters.
    void longAndControlNamesAreCutWithAMark()
    {
        SetLanguage("eng");
        auto network = generateTownNetwork({.nodeCount = 100, .flaggedCount = 3, .seed = 5});
        // Each name is 1000 equal letters and the node's index: node 27 gets 1000 times b followed
        // by 27. What tells two nodes with the same letter apart stands at the very end.
        for (int i = 0; i < network->nodeCount(); ++i)
            network->node(i)->setName(std::string(1000, static_cast<char>('a' + i % 26)) + std::to_string(i));
        network->node(0)->setName(std::string(300000, 'x'));
        // Each control character takes four visible ones when shown, so this name of 200005
        // characters would grow to 800008 if it were written out.
        network->node(1)->setName("Bell\x07" + std::string(200000, '\x01'));
        CPlanningReport report = BuildPlanningReport(*network, {}, std::nullopt);
        const QString pdf = m_Dir.filePath(QStringLiteral("long.pdf"));
        QCOMPARE(writePlanningReport(pdf, report, {}), QString());
        // As written: the reader's normalisation would spell the mark as three dots.
        const QString all = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(all.contains(QStringLiteral("xxxxxxxx")));
        QVERIFY(all.contains(QStringLiteral("Bell\\x07\\x01\\x01")));
        QVERIFY(all.contains(QChar(0x2026)));
        // No run of x may exceed the limit; one character more than kNameCharacters is enough to
        // show a name that was not cut.
        QVERIFY(!all.contains(QString(kNameCharacters + 1, QLatin1Char('x'))));
        QVERIFY(QFileInfo(pdf).size() < 20 * 1024 * 1024);
    }

    // The robustness section's sentences name nodes cut and shown as the tables show them: two weak
    // nodes whose names are 200 000 control characters each.
    void namesInSentencesAreCut()
    {
        SetLanguage("eng");
        CVeloraDoc doc;
        CNetwork& network = *doc.GetCurrentNetwork();
        // The nodes lie 0.0005 degrees of latitude apart, roughly 56 metres, and their names
        // differ in the last character alone, behind 200 000 equal ones.
        for (int i = 0; i < 2; ++i)
            doc.AddNode(network, i, 47.0 + 0.0005 * i, 8.0, 0, 0)
                ->setName(std::string(200000, '\x01') + static_cast<char>('A' + i));
        const CPlanningReport report = BuildPlanningReport(network, {}, std::nullopt);
        const QString pdf = m_Dir.filePath(QStringLiteral("weak.pdf"));
        QCOMPARE(writePlanningReport(pdf, report, {}), QString());
        const QString all = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        const qsizetype weak = all.indexOf(QStringLiteral("Weak nodes"));
        QVERIFY2(weak >= 0, qPrintable(all));
        // Limits the search to the one passage, so that marks from the tables are not counted and
        // exactly one for each of the two names is left.
        const QString sentence = all.mid(weak, all.indexOf(QStringLiteral("Changes that"), weak) - weak);
        QVERIFY2(sentence.contains(QStringLiteral("\\x01\\x01")), qPrintable(sentence));
        QVERIFY2(sentence.count(QChar(0x2026)) == 2, qPrintable(sentence));
        QVERIFY(all.size() < 20000);
    }

    // Names never overlap each other or a marker: crowded ones move off with a leader line or are
    // left out.
    void mapNamesNeverOverlap()
    {
        std::vector<MapLabel> labels;
        labels.reserve(400);
        // The steps 37 and 53 scatter the anchors over x 50 to 449 and y 50 to 349, all inside the
        // picture: label 20 lies at (390, 210). The boxes together need 21700 * 10 = 217000 square
        // units against 200000 in the picture, so some names have to be left out.
        for (int i = 0; i < 400; ++i)
            labels.push_back(
                {QPointF(50 + (i * 37) % 400, 50 + (i * 53) % 300), 4.0, QSizeF(40 + i % 30, 10)});
        const QSizeF picture(500, 400);
        const std::vector<PlacedLabel> placed = placeMapLabels(labels, picture);
        // The result keeps the order of the input, so placed[i] and labels[i] describe the same
        // node.
        QCOMPARE(placed.size(), labels.size());
        int shown = 0, leaders = 0;
        for (size_t i = 0; i < placed.size(); ++i) {
            if (!placed[i].placed())
                continue;
            ++shown;
            leaders += placed[i].leader;
            QVERIFY(QRectF(QPointF(0, 0), picture).contains(placed[i].box));
            for (size_t j = 0; j < placed.size(); ++j) {
                // Markers are checked for j = i too, since a name must not cover its own node
                // either. The box is the anchor plus and minus the radius of 4.
                const QRectF marker(labels[j].anchor - QPointF(4, 4), QSizeF(8, 8));
                QVERIFY2(!placed[i].box.intersects(marker),
                         qPrintable(QStringLiteral("%1 on %2").arg(i).arg(j)));
                if (j != i && placed[j].placed())
                    QVERIFY2(!placed[i].box.intersects(placed[j].box),
                             qPrintable(QStringLiteral("%1 %2").arg(i).arg(j)));
            }
        }
        QVERIFY(shown > 20 && shown < 400);
        QVERIFY(leaders > 0);
        // A lone node keeps its name to the right.
        const auto lone = placeMapLabels({{QPointF(100, 100), 4.0, QSizeF(40, 10)}}, picture);
        QVERIFY(lone.front().placed() && !lone.front().leader && lone.front().box.left() > 100);
    }

    // The grey links a result leaves unused are drawn only when asked for; a network too large for
    // one legible map gets a map of the area around each flagged node.
    void alternativesOnRequestAndAreaMapsForALargeNetwork()
    {
        CVeloraDoc doc;
        OnOpenDocument(doc, kTown.toStdString());
        const LoadedResults results = loadResultsFile(m_strResults.toStdString());
        CPlanningReport report = BuildPlanningReport(*doc.GetCurrentNetwork(), {},
                                                     ReportResults{results.table, results.rankVector, 0, {}});
        const auto greyShare = [&](const CPlanningReport& r) {
            // The cache folder holds no tiles, so the background is plain and cannot add grey of
            // its own.
            const QImage image =
                drawReportMap(r, CTileCache(m_Dir.filePath(QStringLiteral("none"))), 800, 100, {}).image;
            int grey = 0;
            // Each pixel is read here, because thin lines could slip through a coarser grid; the
            // result is a count, not a fraction.
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    grey += image.pixelColor(x, y) == QColor(0xC0, 0xC0, 0xC0);
            return grey;
        };
        // A few grey pixels are the smoothed edges of the markers.
        const int without = greyShare(report);
        report.showAlternatives = true;
        // The added 10 keeps the bound meaningful when the first count is tiny: 0 asks for more
        // than 200 grey pixels, 3 for more than 260.
        QVERIFY2(greyShare(report) > 20 * (without + 10), qPrintable(QString::number(without)));

        const auto town = generateTownNetwork({.nodeCount = 150, .flaggedCount = 4, .seed = 7});
        const CPlanningReport large = BuildPlanningReport(*town, {}, std::nullopt);
        const std::vector<ReportArea> areas = reportAreas(large);
        QCOMPARE(areas.size(), size_t(4));
        size_t covered = 0;
        for (const ReportArea& area : areas)
            covered += area.nodes.size();
        // The area sizes must sum to the 150 nodes, so a node dropped or counted twice changes the
        // total.
        QCOMPARE(covered, size_t(150));
        const QString pdf = m_Dir.filePath(QStringLiteral("areas.pdf"));
        QCOMPARE(writePlanningReport(pdf, large, {}), QString());
        QCOMPARE(picturesOf(pdf).size(), 5);
        const QString all = pagesOf(pdf).join(QLatin1Char('\n'));
        QVERIFY(all.contains(
            QStringLiteral("Area of ")
            + QString::fromStdString(large.nodes[static_cast<size_t>(areas[0].aggregationNode)].name)));
    }

    void unwritableTargetIsAnErrorAndLeavesNothing()
    {
        CVeloraDoc doc;
        OnOpenDocument(doc, kTown.toStdString());
        const CPlanningReport report = BuildPlanningReport(*doc.GetCurrentNetwork(), {}, std::nullopt);
        const QString path = m_Dir.filePath(QStringLiteral("missing/folder/plan.pdf"));
        QVERIFY(!writePlanningReport(path, report, {}).isEmpty());
        QVERIFY(!QFile::exists(path));
    }

private:
    static QList<QSize> pictures(const QString& pdf) { return picturesOf(pdf); }

    QTemporaryDir m_Dir;
    QString m_strResults;
    QJsonObject m_Simulated;
};

// A class with Q_OBJECT in a source file needs its generated moc code included below it, or the
// build lacks the meta object through which the test functions are found.
QTEST_MAIN(PlanningReportTest)
#include "planningreport_test.moc"
