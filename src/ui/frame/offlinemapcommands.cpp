/*
 * Connects the menu commands for offline maps with the shared base layer and the tile prefetch.
 * Opening and closing act directly on the CBaseLayer instance. Preparing an area runs in stages:
 * the map page is asked which tiles are in view, the planner picks the deepest level, the tile
 * list is built, and fetch downloads it behind a progress dialog.
 */
#include "ui/frame/offlinemapcommands.h"

#include <QInputDialog>
#include <QProgressDialog>

#include "map/areaprefetch.h"
#include "map/baselayer.h"
#include "map/mapview.h"
#include "strings/localizedstring.h"
#include "ui/app/uitext.h"
#include "ui/widgets/prompts.h"

namespace offlinemap {

namespace {

// The text with its "%d" placeholders filled in order.
QString filled(QString text, std::initializer_list<qint64> numbers)
{
    // Each number replaces the first placeholder still left: "%d of %d" with 3 and 10 becomes "3
    // of 10". Numbers without a placeholder are dropped.
    for (const qint64 number : numbers) {
        const qsizetype at = text.indexOf(QLatin1String("%d"));
        if (at >= 0)
            text.replace(at, 2, QString::number(number));
    }
    return text;
}

void fetch(QWidget* parent, QVector<CAreaPrefetch::Tile> tiles)
{
    auto* progress = new QProgressDialog(uiText(IDS_PREPARE_PROGRESS), uiText(IDS_BTN_CANCEL), 0,
                                         static_cast<int>(tiles.size()), parent);
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(0);
    progress->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog owns the prefetch and deletes itself on closing, so both go together.
    auto* prefetch = new CAreaPrefetch(std::move(tiles), progress);
    QObject::connect(prefetch, &CAreaPrefetch::progress, progress, &QProgressDialog::setValue);
    QObject::connect(progress, &QProgressDialog::canceled, prefetch, &CAreaPrefetch::cancel);
    // The closing message belongs to the parent window, because the progress dialog is already on
    // its way out.
    QObject::connect(prefetch, &CAreaPrefetch::finished, progress, [parent, progress](int cached, int total) {
        progress->close();
        prompts::message(parent, filled(uiText(IDS_PREPARE_DONE), {cached, total}), QMessageBox::Information);
    });
    progress->show();
    prefetch->start();
}

} // namespace

void open(QWidget* parent)
{
    const QString path = prompts::openFileName(
        parent, menuText("FILE_OPEN_OFFLINEMAP").remove(QLatin1Char('&')), uiText(IDS_OFFLINEMAP_FILTER));
    // An empty path means that the file dialog was cancelled.
    if (path.isEmpty())
        return;
    QString error;
    if (!CBaseLayer::instance().openOfflineMap(path, error))
        prompts::message(parent, uiText(IDS_OFFLINEMAP_NOTOPENED) + QStringLiteral("\n\n") + error);
}

void close()
{
    CBaseLayer::instance().closeOfflineMap();
}

bool isOpen()
{
    return CBaseLayer::instance().offlineMap() != nullptr;
}

void prepareArea(QWidget* parent, CIEView& planningMap)
{
    if (!CAreaPrefetch::allowed()) {
        prompts::message(parent, uiText(IDS_PREPARE_NOTALLOWED), QMessageBox::Information);
        return;
    }
    if (!planningMap.pageLoaded()) {
        prompts::message(parent, uiText(IDS_PREPARE_NOVIEW));
        return;
    }
    // The page answers asynchronously: prepareArea returns first, and the remaining steps run in
    // the callback.
    planningMap.page()->runJavaScript(
        QStringLiteral(
            "(function () { var v = baseTilesInView(); return [v.zoom, v.x0, v.y0, v.x1, v.y1]; })()"),
        [parent](const QVariant& answer) {
            const QVariantList view = answer.toList();
            // Without the five expected numbers, as when the script fails, the command ends
            // silently.
            if (view.size() != 5)
                return;
            const int zoom = view[0].toInt();
            const int deepest = CBaseLayer::instance().settings().maxNativeZoom;
            bool ok = false;
            // Two levels below the view are proposed, capped at the deepest native one: zoom 12
            // with deepest 17 proposes 14 from a range of 12 to 17. The outer max keeps the range
            // valid when the view is already deeper than that.
            const int last =
                QInputDialog::getInt(parent, menuText("FILE_PREPARE_OFFLINE").remove(QLatin1Char('&')),
                                     filled(uiText(IDS_PREPARE_DEEPEST), {zoom}), std::min(zoom + 2, deepest),
                                     zoom, std::max(zoom, deepest), 1, &ok);
            if (!ok)
                return;
            qint64 count = 0;
            QVector<CAreaPrefetch::Tile> tiles = CAreaPrefetch::tilesOfArea(
                zoom, view[1].toInt(), view[2].toInt(), view[3].toInt(), view[4].toInt(), last, count);
            // An empty list is taken as too many tiles; count then supplies the number for the
            // message.
            if (tiles.isEmpty()) {
                prompts::message(parent,
                                 filled(uiText(IDS_PREPARE_TOOMANY), {count, CAreaPrefetch::kMaxTiles}));
                return;
            }
            fetch(parent, std::move(tiles));
        });
}

} // namespace offlinemap
