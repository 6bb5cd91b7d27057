/*
 * Turns a planning report into a PDF: it picks the source of the base tiles, draws the main map,
 * builds the HTML from the report and the facts about that map, and passes both to writeBook. The
 * main map comes first because the HTML needs to know how it turned out. The picture callback
 * refers to local variables of the function, which works because writeBook asks for pictures
 * before it returns.
 */
#include "report/planningreportwriter.h"

#include <algorithm>

#include "report/pdfbook.h"
#include "report/reporthtml.h"
#include "report/reportmap.h"
#include "report/reporttext.h"
#include "strings/localizedstring.h"
#include "tiles/mbtiles.h"
#include "tiles/tilecache.h"
#include "tiles/tilesourcesettings.h"

namespace {

// The map fills the body's width (170 mm) at the writer's 300 dots per inch.
constexpr int kMapDpi = 300;
// 170 / 25.4 * 300 is 2007.9, rounded up; the width is A4's 210 mm less two margins of 20 mm, so
// it has to follow the margin of the PDF writer.
constexpr int kMapWidth = 2008;

} // namespace

ReportMapSource ReportMapSource::fromSettings(const QString& offlineMap)
{
    const CTileSourceSettings settings = CTileSourceSettings::load();
    return {settings.cacheFolder(), settings.attribution, offlineMap};
}

QString writePlanningReport(const QString& path, const CPlanningReport& report, const ReportMapSource& map)
{
    // Declared out here because `tiles` may refer to it until the book is written.
    std::unique_ptr<CMBTiles> offline;
    if (!map.offlineMap.isEmpty()) {
        QString error;
        offline = CMBTiles::open(map.offlineMap, error);
        if (!offline)
            return error;
    }
    const CTileCache cache(map.tileFolder);
    const CBaseTiles& tiles = offline ? static_cast<const CBaseTiles&>(*offline) : cache;
    const QString credit = offline ? offline->attribution() : map.tileCredit;
    const CReportMapPicture picture = drawReportMap(report, tiles, kMapWidth, kMapDpi, credit);
    ReportMapFacts facts{picture.onTiles, picture.namesLeftOut, reportAreas(report)};
    // An area that holds every node would only repeat the map.
    std::erase_if(facts.areas, [&](const ReportArea& area) {
        // With 12 present nodes an area of 12 is dropped and one of 11 stays; with none present
        // every area goes. This has to come before the HTML is made, as area pictures are named by
        // their index in the remaining list.
        return std::count_if(report.nodes.begin(), report.nodes.end(),
                             [](const CPlanningReport::Node& n) { return n.present; })
               <= static_cast<std::ptrdiff_t>(area.nodes.size());
    });
    Book book;
    book.chapters << planningReportHtml(report, facts);
    // Each area map is drawn when the layout asks for it.
    book.pictures = [&](const QString& name) {
        if (name == QLatin1String(kReportMapPicture))
            return picture.image;
        for (std::size_t k = 0; k < facts.areas.size(); ++k)
            if (name == reportAreaPicture(k))
                return drawReportMap(report, tiles, kMapWidth, kMapDpi, credit, facts.areas[k].nodes).image;
        // A null image makes the layout stop with an error that names the picture, so a name in
        // the HTML that matches nothing here fails the whole report.
        return QImage();
    };
    book.pageWord = QString::fromStdString(LoadLocalizedString(IDS_REPORT_PAGE));
    book.title = QStringLiteral("%1 %2").arg(QString::fromStdString(LoadLocalizedString(IDS_REPORT_TITLE)),
                                             reportText(report.facts.network, kNameCharacters));
    // Set before the author, which is built from it.
    book.creator = QStringLiteral("Velora Studio");
    // The program made it; the planner, where known, stands for it.
    book.author =
        report.facts.planner.empty()
            ? book.creator
            : QStringLiteral("%1 (%2)").arg(reportText(report.facts.planner, kNameCharacters), book.creator);
    book.subject =
        QStringLiteral("%1: %2").arg(QString::fromStdString(LookupTextByName("IDS_REPORT_SUBJECT")),
                                     reportText(report.facts.network, kNameCharacters));
    book.keywords = QString::fromStdString(LookupTextByName("IDS_REPORT_KEYWORDS"));
    return writeBook(path, book);
}
