/*
 * Brings node tables into the current network and writes the network out as GIS files. An import
 * is read and checked in full before a single edit step takes over the nodes, and then the map is
 * centred on them. An export first looks for a simulation result whose links equal the ones on the
 * map, and falls back to the drawn links. The chosen scene is turned into one or more files, and
 * file or export errors end as message boxes.
 */
#include "ui/frame/gisexchange.h"

#include <algorithm>
#include <optional>

#include <QFileInfo>

#include "exchange/buildingtypelabels.h"
#include "exchange/exportscene.h"
#include "exchange/gisexport.h"
#include "exchange/nodeimport.h"
#include "map/mapmarkercalls.h"
#include "model/safefile.h"
#include "model/veloradoc.h"
#include "strings/localizedstring.h"
#include "ui/app/modeltext.h"
#include "ui/app/uitext.h"
#include "ui/editing/edithistory.h"
#include "ui/editing/importnodesstep.h"
#include "ui/frame/shownmaplinks.h"
#include "ui/simulation/simulationbar.h"
#include "ui/widgets/prompts.h"

namespace {

// The most rows a message box lists; the rest are counted.
constexpr int kListedProblems = 20;

// Describes the first rows in full and adds a count of the others. With 25 problems, 20 are listed
// and the extra line says 5; with 20 or fewer there is no extra line.
QString problemList(const std::string& fileName, const std::vector<CsvProblem>& problems, const char* rowWord)
{
    // The smaller of limit and size keeps the end iterator inside the vector when there are fewer
    // than 20 problems.
    const std::vector<CsvProblem> listed(
        problems.begin(), problems.begin() + std::min<std::ptrdiff_t>(kListedProblems, problems.size()));
    QString text = QString::fromStdString(describeProblems(fileName, listed, rowWord));
    if (problems.size() > listed.size())
        text += uiTextByName("IDS_IMPORT_MOREPROBLEMS").arg(problems.size() - listed.size());
    return text;
}

// Whether the links of a scene are drawn exactly as the map's links.
bool drawnAlike(const std::vector<ExportLink>& links, const CVXDrawLinkArray& drawn)
{
    // The sizes must agree first, since the loop below indexes both lists with the same k.
    if (static_cast<int>(links.size()) != drawn.GetSize())
        return false;
    for (int k = 0; k < drawn.GetSize(); ++k) {
        const _tagDrawLink& a = links[static_cast<size_t>(k)].drawn;
        const _tagDrawLink& b = drawn[k];
        // Coordinates are compared exactly and in order. The same links in another order, or with
        // another colour or weight, do not count as the same drawing.
        if (a.lat1 != b.lat1 || a.lng1 != b.lng1 || a.lat2 != b.lat2 || a.lng2 != b.lng2
            || a.strokeColor != b.strokeColor || a.strokeWeight != b.strokeWeight)
            return false;
    }
    return true;
}

// The scene of the simulation pane's result whose links the map shows, if there is one.
std::optional<ExportScene> shownResult(const CNetwork& network, const CShownMapLinks& shown,
                                       const CSimulationBar* simulation)
{
    // Without drawn links there is nothing to recognise a result by. An empty result would
    // otherwise match an empty map.
    if (!simulation || shown.links().IsEmpty())
        return std::nullopt;
    const ResultsTable& table = simulation->results();
    // The row selected in the pane is tried first, then row 0, which may be drawn while another
    // row or none is selected.
    for (const int row : {simulation->currentIndex(), 0}) {
        // Rejects a negative index before the cast, which would turn it into a huge unsigned
        // number, and also covers an empty table.
        if (row < 0 || static_cast<arma::uword>(row) >= table.rowCount())
            continue;
        try {
            ExportScene scene = sceneOfResult(table, simulation->rankVector(), row, network);
            if (drawnAlike(scene.links, shown.links())) {
                // The hazard markings are taken from the map, so the export agrees with what is
                // shown there.
                scene.hazardNodes = shown.hazardNodes();
                return scene;
            }
        } catch (const ExportError&) {
            // the network has changed since the run: the drawn links are all there is
        }
    }
    return std::nullopt;
}

} // namespace

void importNodeTable(QWidget* parent, CVeloraDoc& doc, CMapMarkerCalls* map, CEditHistory* history)
{
    const QString path = prompts::openFileName(
        parent, uiTextByName("FILE_IMPORT_NODES").remove(QLatin1Char('&')),
        QStringLiteral("CSV, GeoJSON, GIS (*.csv *.txt *.geojson *.json *.gpkg *.shp *.fgb *.kml *.kmz *.gml "
                       "*.geojsonl *.geojsons *.sqlite *.xlsx *.ods);;*"));
    if (path.isEmpty())
        return;
    // The network is fetched after the file dialog; without one the import ends here and the
    // chosen file is not read.
    CNetwork* network = doc.GetCurrentNetwork();
    if (!network)
        return;
    const std::string fileName = fileNameOf(path.toStdString());
    try {
        NodeImport import = readNodeFile(path.toStdString(), *network, buildingTypeLabels(stringDatabase()));
        // One bad row is enough to stop here, before the network has been touched.
        if (!import.ok()) {
            prompts::message(parent, uiTextByName("IDS_IMPORT_REFUSED") + QLatin1String("\n\n")
                                         + problemList(fileName, import.problems, import.rowWord));
            return;
        }
        // Both numbers must be taken before the edit: the count is where the new nodes will start,
        // and the node list is moved away into the step.
        const int first = network->nodeCount();
        const int added = static_cast<int>(import.nodes.size());
        // Leaving here keeps an empty history step from being made, and also keeps the averages
        // below from dividing by zero.
        if (added == 0)
            return;
        // The planning map shows the new nodes' markers by itself, and is centred on them here.
        applyEdit(history, new CImportNodesStep({doc}, *network, std::move(import.nodes)));
        if (!map)
            return;
        double latitudes = 0.0;
        double longitudes = 0.0;
        // Averages the nodes from the old count onwards. If 10 nodes were there and 2 were added
        // at latitudes 50 and 52, indices 10 and 11 are summed and the centre is at 51.
        for (int i = first; i < network->nodeCount(); ++i) {
            latitudes += network->node(i)->latitude();
            longitudes += network->node(i)->longitude();
        }
        map->setCenter(latitudes / added, longitudes / added);
    } catch (const FileError& e) {
        prompts::message(parent, QString::fromStdString(e.what()));
    }
}

bool canExportNetwork(CVeloraDoc& doc)
{
    const CNetwork* network = doc.existingCurrentNetwork();
    // A missing network and one without nodes both count as nothing to export.
    return network && network->nodeCount() > 0;
}

void exportShownNetwork(QWidget* parent, CVeloraDoc& doc, const CShownMapLinks& shown, GisFormat format,
                        const CSimulationBar* simulation)
{
    const CNetwork* network = doc.existingCurrentNetwork();
    if (!network)
        return;
    const char* filter = format == GisFormat::GeoJson ? "GeoJSON (*.geojson)"
                         : format == GisFormat::Kml   ? "KML (*.kml)"
                         : format == GisFormat::Csv
                             ? "CSV (*.csv)"
                             : "GeoPackage (*.gpkg);;ESRI Shapefile (*.shp);;FlatGeobuf "
                               "(*.fgb);;GeoJSONSeq (*.geojsonl);;XLSX (*.xlsx);;ODS (*.ods)";
    QString path = prompts::saveFileName(parent, uiText(MY_IDS_SAVEFILECOPY), fromModel(network->name()),
                                         QLatin1String(filter));
    if (path.isEmpty())
        return;
    // A matching result is preferred because it carries more than the drawing does. The fallback
    // is an argument of value_or, so it is built even when a result was found.
    const ExportScene scene = shownResult(*network, shown, simulation)
                                  .value_or(sceneOfDrawnLinks(*network, shown.links(),
                                                              shown.aggregationNodes(), shown.hazardNodes()));
    try {
        // A null name means the user picked the general GIS export, where the format is worked out
        // from the file's extension.
        const char* named = format == GisFormat::GeoJson ? "GeoJSON"
                            : format == GisFormat::Kml   ? "KML"
                            : format == GisFormat::Csv   ? "CSV"
                                                         : nullptr;
        // A GIS file named without an extension becomes a GeoPackage.
        if (!named && QFileInfo(path).suffix().isEmpty())
            path += QLatin1String(".gpkg");
        // Converted only now, because the extension may just have been added: "net" has become
        // "net.gpkg", while "net.shp" stays as typed.
        const std::string target = path.toStdString();
        const std::string chosen =
            gisFormatOf(target, named ? std::optional<std::string>(named) : std::nullopt);
        // Formats of one layer a file get the links beside the nodes.
        for (const GisFile& file : gisFiles(scene, target, chosen, std::nullopt))
            writeFileSafely(file.path, file.text);
    } catch (const FileError& e) {
        prompts::message(parent, QString::fromStdString(e.what()));
    } catch (const ExportError& e) {
        prompts::message(parent, QString::fromStdString(e.what()));
    }
}
