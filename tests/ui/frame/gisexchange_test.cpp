/*
 * Checks the import of node tables into a document and the export of the network with the links
 * the map shows. On import, a queued file name leads through importNodeTable to new nodes, and a
 * follower passes these on to a recorder that takes the place of the map. On export, a draw
 * request is applied to CShownMapLinks, written by exportShownNetwork and read back from the
 * files. Documents are local to their slots; only the language, the prompts and the temporary
 * folder are shared.
 */
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "exchange/nodeimport.h"
#include "map/mapmarkercalls.h"
#include "map/markerfollower.h"
#include "model/veloradoc.h"
#include "results/resultrow.h"
#include "strings/localizedstring.h"
#include "ui/app/uitext.h"
#include "ui/frame/gisexchange.h"
#include "ui/frame/shownmaplinks.h"
#include "ui/simulation/simulationbar.h"
#include "ui/widgets/prompts.h"
#include "uitestenv.h"

// Records the markers the planning map shows after the import, and where it is centred.
class MarkerRecorder : public CMapMarkerCalls {
public:
    // Keeps the pointers and not copies, so the list is valid only as long as the document still
    // holds these nodes.
    void showMarkers(const std::vector<const CNetworkNode*>& nodes, bool) override { shown = nodes; }
    void animateMarker(int) override {}
    void setCenter(double latitude, double) override { centreLatitude = latitude; }

    std::vector<const CNetworkNode*> shown;
    double centreLatitude = 0.0;
};

namespace {

// A file that is missing or holds no JSON object gives an empty object. Lookups in it yield empty
// arrays and zeros, so the size checks of the callers fail first.
QJsonObject readJson(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

} // namespace

class GisExchangeTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // Returns the full path, ready to be queued as the next file name. The file is closed by then,
    // since QFile goes out of scope on return.
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }

private slots:
    void initTestCase()
    {
        initUiTestEnvironment();
        // Expected messages are compared as English text, so the language is fixed before any
        // import runs.
        QVERIFY(SetLanguage("eng").loaded);
        QVERIFY(dir.isValid());
    }

    void importAddsNodesOrNothing()
    {
        CVeloraDoc doc;
        MarkerRecorder map;
        // Declared after the document and the recorder, so it is destroyed before the two objects
        // it refers to.
        CMarkerFollower follower(doc, map, [&] { return doc.existingCurrentNetwork(); });
        prompts::clearShownTexts();
        prompts::setNextFileName(
            write("bad.csv", "name;lat;lon;building type\nA;47;8;Roof antenna\nB;99;8;\n"));
        importNodeTable(nullptr, doc, &map);
        // Row A is valid, yet it is not added either: a single bad row refuses the whole table and
        // leaves the document unmodified.
        QCOMPARE(doc.GetCurrentNetwork()->nodeCount(), 0);
        QVERIFY(!doc.IsModified());
        QCOMPARE(prompts::shownTexts(),
                 QStringList{uiTextByName("IDS_IMPORT_REFUSED")
                             + "\n\nbad.csv line 3: latitude 99 is outside -85.05 to 85.05\n"});

        prompts::setNextFileName(
            write("good.csv", "name;lat;lon;building type\nA;47;8;Dachantenne\nB;47,5;8;\n"));
        // The table is accepted although it has a German building type under English texts, a
        // decimal comma in 47,5 and an empty type in row B.
        importNodeTable(nullptr, doc, &map);
        const CNetwork& net = *doc.GetCurrentNetwork();
        QCOMPARE(net.nodeCount(), 2);
        QCOMPARE(net.node(0)->buildingType(), 4);
        // Serial numbers count from 1 while node indices count from 0.
        QCOMPARE(net.node(1)->serialNumber(), 2);
        QVERIFY(doc.IsModified());
        QCoreApplication::sendPostedEvents(); // the markers follow once the import is done
        QCOMPARE(map.shown.size(), size_t(2));
        QCOMPARE(map.shown[1], net.node(1));
        // The middle between the two latitudes: (47 + 47.5) / 2 = 47.25.
        QCOMPARE(map.centreLatitude, 47.25);
    }

    void exportWritesWhatTheMapShows()
    {
        CVeloraDoc doc;
        // A document without nodes has nothing to export.
        QVERIFY(!canExportNetwork(doc));
        CNetwork& net = *doc.GetCurrentNetwork();
        doc.AddNode(net, 0, 52.5, 13.25, 0, 0);
        doc.AddNode(net, 1, 52.0, 13.0, 0, 0);
        QVERIFY(canExportNetwork(doc));

        CShownMapLinks shown(doc);
        auto request = std::make_shared<DrawLinksRequest>();
        // The link carries coordinates and no node numbers. They equal those of the two nodes,
        // which is how the export can name 0 and 1 as its ends.
        request->links->Add({52.5, 13.25, 52.0, 13.0, "#40ff00", 1.0, 2.5});
        // Marks the second node by its index. The slot sets no such flag on the node itself, so
        // the true value in the file comes from the shown request.
        request->aggregationNodes = {1};
        shown.apply(request, std::nullopt);
        shown.apply(std::make_shared<DrawLinksRequest>(), std::nullopt); // a later request without markings
        QCOMPARE(shown.links().GetSize(), 0);
        // Each request replaces what was shown before, so the first one has to be applied again
        // after the empty one.
        shown.apply(request, std::nullopt);

        const QString path = dir.filePath("shown.geojson");
        prompts::setNextFileName(path);
        exportShownNetwork(nullptr, doc, shown, GisFormat::GeoJson, nullptr);
        // One layer a file: the nodes where the user said, the links beside them.
        const QJsonArray features = readJson(path)["features"].toArray();
        QCOMPARE(features.size(), 2);
        QCOMPARE(features[1].toObject()["properties"].toObject()["aggregation"].toBool(), true);
        const QJsonArray links = readJson(dir.filePath("shown_links.geojson"))["features"].toArray();
        QCOMPARE(links.size(), 1);
        const QJsonObject line = links[0].toObject();
        // GeoJSON puts the longitude first, so the first number of the first point is 13.25 and
        // not 52.5.
        QCOMPARE(line["geometry"].toObject()["coordinates"].toArray()[0].toArray()[0].toDouble(), 13.25);
        QCOMPARE(line["properties"].toObject()["from"].toInt(), 0);
        QCOMPARE(line["properties"].toObject()["to"].toInt(), 1);
        QCOMPARE(line["properties"].toObject()["width"].toDouble(), 2.5);

        // A GIS file named without an extension becomes a GeoPackage, which imports back.
        prompts::setNextFileName(dir.filePath("shown"));
        exportShownNetwork(nullptr, doc, shown, GisFormat::Gis, nullptr);
        CNetwork back;
        const NodeImport gis = readNodeFile(dir.filePath("shown.gpkg").toStdString(), back, {});
        QVERIFY(gis.ok());
        QCOMPARE(gis.nodes.size(), size_t(2));
        QVERIFY(gis.nodes[1]->aggregation());

        // Nothing is applied after this call, so the links can only vanish because CShownMapLinks
        // follows the document.
        doc.DeleteContents(); // a new project forgets what the map showed
        QCOMPARE(shown.links().GetSize(), 0);
        QVERIFY(shown.aggregationNodes().empty());
    }

    void exportCarriesTheResultWhoseLinksAreShown()
    {
        CVeloraDoc doc;
        CNetwork& net = *doc.GetCurrentNetwork();
        doc.AddNode(net, 0, 52.5, 13.25, 0, 0);
        doc.AddNode(net, 1, 52.0, 13.0, 0, 0);
        ResultsTable table(1, kResultsColumnCount);
        // One result row for two nodes: the aggregation node is index 0, and the link matrices are
        // 2 x 2, with a row and a column per node. The values differ between columns, so a mix-up
        // would show in the exported properties.
        table.set(0, ColumnApIndices, arma::mat(1, 1, arma::fill::zeros));
        table.set(0, ColumnLinkMetrics, arma::mat(2, 2, arma::fill::value(1.25)));
        table.set(0, ColumnLinkFlows, arma::mat(2, 2, arma::fill::value(100.0)));
        table.set(0, ColumnFinalLongestQueue, arma::mat(1, 1, arma::fill::value(3.5)));
        CSimulationBar simulation(doc);
        simulation.setResults(table, arma::mat(1, 1, arma::fill::ones), {});

        CShownMapLinks shown(doc);
        auto request = std::make_shared<DrawLinksRequest>();
        *request->links = BuildResultLinks(table(0, ColumnLinkMetrics), table.linkFlows(0), net);
        request->aggregationNodes = {0};
        shown.apply(request, std::nullopt);

        const QString path = dir.filePath("result.geojson");
        prompts::setNextFileName(path);
        // The other slot passes nullptr here. With the simulation bar given, the result's values
        // are written as properties of the collection, in the node file and in the link file.
        exportShownNetwork(nullptr, doc, shown, GisFormat::GeoJson, &simulation);
        QCOMPARE(readJson(path)["properties"].toObject()["finalLongestQueue"].toDouble(), 3.5);
        const QJsonObject links = readJson(dir.filePath("result_links.geojson"));
        QCOMPARE(links["properties"].toObject()["finalLongestQueue"].toDouble(), 3.5);
        const QJsonObject link = links["features"].toArray()[0].toObject()["properties"].toObject();
        QCOMPARE(link["quality"].toDouble(), 1.25);
        QCOMPARE(link["flow"].toDouble(), 100.0);
        // The slot never sets a width; this one comes from BuildResultLinks.
        QCOMPARE(link["width"].toDouble(), 2.0);
    }
};

QTEST_MAIN(GisExchangeTest)
#include "gisexchange_test.moc"
