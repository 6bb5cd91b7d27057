/*
 * Turns an area of the map into a list of tiles and feeds that list to the base layer, two
 * requests at a time. start() runs the first round of next(); each answer updates the counters and
 * queues a further round. This goes on until the list is used up or cancel() has set its flag.
 */
#include "map/areaprefetch.h"

#include <QPointer>
#include <algorithm>

#include "map/baselayer.h"

namespace {

// Requests at once: what usage policies that allow bulk fetching ask for at most.
constexpr int kParallel = 2;

} // namespace

QVector<CAreaPrefetch::Tile> CAreaPrefetch::tilesOfArea(int zoom, int x0, int y0, int x1, int y1, int deepest,
                                                        qint64& count)
{
    count = 0;
    QVector<Tile> tiles;
    if (zoom < 0 || deepest < zoom || deepest > 24 || x1 < x0 || y1 < y0)
        return tiles;
    // Counted in 64 bits before anything is built, so an oversized area costs no memory. Each
    // level down doubles both axes: column 5 at zoom 3 becomes 5 << 2 = 20 to (6 << 2) - 1 = 23 at
    // level 5.
    for (int level = zoom; level <= deepest; ++level) {
        const int up = level - zoom;
        const qint64 last = (qint64(1) << level) - 1;
        const qint64 left = std::max<qint64>(0, qint64(x0) << up),
                     top = std::max<qint64>(0, qint64(y0) << up);
        const qint64 right = std::min(last, ((qint64(x1) + 1) << up) - 1);
        const qint64 bottom = std::min(last, ((qint64(y1) + 1) << up) - 1);
        if (right >= left && bottom >= top)
            count += (right - left + 1) * (bottom - top + 1);
    }
    if (count > kMaxTiles)
        return tiles;
    for (int level = zoom; level <= deepest; ++level) {
        const int up = level - zoom;
        const int last = (1 << level) - 1;
        for (int y = std::max(0, y0 << up); y <= std::min(last, ((y1 + 1) << up) - 1); ++y)
            for (int x = std::max(0, x0 << up); x <= std::min(last, ((x1 + 1) << up) - 1); ++x)
                tiles.push_back({level, x, y});
    }
    return tiles;
}

CAreaPrefetch::CAreaPrefetch(QVector<Tile> tiles, QObject* parent)
    : QObject(parent), m_Tiles(std::move(tiles))
{
}

bool CAreaPrefetch::allowed()
{
    const CBaseLayer& layer = CBaseLayer::instance();
    return layer.settings().bulkAllowed && !layer.settings().urlTemplate.isEmpty() && !layer.offlineMap();
}

bool CAreaPrefetch::start()
{
    if (!allowed())
        return false;
    next();
    return true;
}

void CAreaPrefetch::cancel()
{
    // Running requests are not aborted; next() sends no more and finishes once they have answered.
    m_bCancelled = true;
}

void CAreaPrefetch::next()
{
    while (!m_bCancelled && m_nRunning < kParallel && m_nNext < m_Tiles.size()) {
        const Tile tile = m_Tiles[m_nNext++];
        // Counted before the call, because a tile the cache holds fresh answers inside it.
        ++m_nRunning;
        // The base layer keeps the callback while its request runs, which may outlast this object.
        QPointer<CAreaPrefetch> self(this);
        CBaseLayer::instance().fetchIntoCache(tile.zoom, tile.x, tile.y, [self](bool cached) {
            if (!self)
                return;
            --self->m_nRunning;
            ++self->m_nDone;
            self->m_nCached += cached ? 1 : 0;
            emit self->progress(self->m_nDone, static_cast<int>(self->m_Tiles.size()));
            // Tiles the cache holds answer at once; the next ones are asked from the event loop.
            QMetaObject::invokeMethod(self, &CAreaPrefetch::next, Qt::QueuedConnection);
        });
    }
    // The last two answers can each queue a round that finds nothing running; the flag keeps
    // finished to one signal.
    if (m_nRunning == 0 && !m_bFinished && (m_bCancelled || m_nNext >= m_Tiles.size())) {
        m_bFinished = true;
        emit finished(m_nCached, static_cast<int>(m_Tiles.size()));
    }
}
