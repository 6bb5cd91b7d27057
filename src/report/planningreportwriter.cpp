#include "report/planningreportwriter.h"

#include "report/pdfbook.h"
#include "report/reporthtml.h"
#include "report/reportmap.h"
#include "strings/localizedstring.h"
#include "tiles/mbtiles.h"
#include "tiles/tilecache.h"
#include "tiles/tilesourcesettings.h"

namespace {

// The map fills the body's width (170 mm) at the writer's 300 dots per inch.
constexpr int kMapDpi = 300;
constexpr int kMapWidth = 2008;

} // namespace

ReportMapSource ReportMapSource::fromSettings(const QString& offlineMap)
{
    const CTileSourceSettings settings = CTileSourceSettings::load();
    return {settings.cacheFolder(), settings.attribution, offlineMap};
}

QString writePlanningReport(const QString& path, const CPlanningReport& report, const ReportMapSource& map)
{
    CReportMapPicture picture;
    if (!map.offlineMap.isEmpty()) {
        QString error;
        const std::unique_ptr<CMBTiles> offline = CMBTiles::open(map.offlineMap, error);
        if (!offline)
            return error;
        picture = drawReportMap(report, *offline, kMapWidth, kMapDpi, offline->attribution());
    } else {
        picture = drawReportMap(report, CTileCache(map.tileFolder), kMapWidth, kMapDpi, map.tileCredit);
    }
    Book book;
    book.chapters << planningReportHtml(report, picture.onTiles);
    book.pictures = [&picture](const QString& name) {
        return name == QLatin1String(kReportMapPicture) ? picture.image : QImage();
    };
    book.pageWord = QString::fromStdString(LoadLocalizedString(IDS_REPORT_PAGE));
    book.title = QStringLiteral("%1 %2").arg(QString::fromStdString(LoadLocalizedString(IDS_REPORT_TITLE)),
                                             QString::fromStdString(report.facts.network));
    book.creator = QStringLiteral("Velora Studio");
    return writeBook(path, book);
}
