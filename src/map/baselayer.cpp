/*
 * Answers the page's tile requests from an open offline map or, without one, from a disk cache
 * backed by the tile service. serve() replies at once where it can and otherwise hands the job to
 * fetch(), which runs one network request per tile and keeps a list of those waiting for it.
 * fetched() puts the answer into the cache and then settles that list. The time of the last
 * unanswered request is shared by these steps: while it is recent, missing tiles are drawn from
 * the cache instead of being asked for.
 */
#include "map/baselayer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QWebEngineUrlRequestJob>
#include <algorithm>

#include "map/mapsettings.h"
#include "map/tileschemehandler.h"
#include "strings/localizedstring.h"
#include "tiles/mbtiles.h"
#include "tiles/tilecache.h"

namespace {

// After a request that got no answer, missing tiles come from the cache at once for this long.
constexpr int kRetrySeconds = 30;
constexpr int kRequestTimeoutMs = 15000;
// The most tiles the notice counts; a larger view is counted on a sample.
constexpr int kCountedTiles = 400;

QString tileKey(int zoom, int x, int y)
{
    return QStringLiteral("%1/%2/%3").arg(zoom).arg(x).arg(y);
}

// Goes by the leading bytes alone. Anything but PNG or JPEG gives an empty type, on which reply()
// fails the job.
QByteArray mimeType(const QByteArray& bytes)
{
    if (bytes.startsWith("\x89PNG"))
        return QByteArrayLiteral("image/png");
    if (bytes.startsWith("\xff\xd8"))
        return QByteArrayLiteral("image/jpeg");
    return {};
}

void reply(QWebEngineUrlRequestJob* job, const QByteArray& bytes)
{
    const QByteArray type = mimeType(bytes);
    if (type.isEmpty()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The web engine reads the buffer after this function has returned, so it lives on the heap
    // and goes with the job, its parent.
    auto* buffer = new QBuffer(job);
    buffer->setData(bytes);
    job->reply(type, buffer);
}

void replyImage(QWebEngineUrlRequestJob* job, const QImage& image)
{
    if (image.isNull()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    reply(job, png);
}

CTileResponseHeaders headersOf(const QNetworkReply& reply)
{
    return {reply.rawHeader("Cache-Control"), reply.rawHeader("Expires"), reply.rawHeader("Date"),
            reply.rawHeader("Age"),           reply.rawHeader("ETag"),    reply.rawHeader("Last-Modified")};
}

QString text(unsigned id)
{
    return QString::fromStdString(LoadLocalizedString(id));
}

} // namespace

CBaseLayer& CBaseLayer::instance()
{
    // The layer is a child of the application object and is deleted with it. The QPointer turns
    // null then, so a later call makes a new layer instead of using a dead one.
    static QPointer<CBaseLayer> layer;
    if (!layer)
        layer = new CBaseLayer;
    return *layer;
}

CBaseLayer::CBaseLayer() : QObject(QCoreApplication::instance())
{
    m_Network.setTransferTimeout(kRequestTimeoutMs);
    reload();
}

CBaseLayer::~CBaseLayer() = default;

void CBaseLayer::reload()
{
    m_Settings = CTileSourceSettings::load();
    // The constructor runs reload() too, so the other methods use m_pCache without a null check.
    m_pCache = std::make_unique<CTileCache>(m_Settings.cacheFolder(), m_Settings.cacheBytes());
    m_pOffline.reset();
    if (!m_Settings.offlineMap.isEmpty()) {
        QString error;
        // A map that went missing since leaves the service; the setting stays for when it is back.
        m_pOffline = CMBTiles::open(m_Settings.offlineMap, error);
    }
    // Forgetting the failure lets the new settings be tried at once rather than after the rest of
    // the 30 seconds.
    m_LastFailure = {};
    ++m_nGeneration;
}

bool CBaseLayer::openOfflineMap(const QString& path, QString& error)
{
    // Opened into a local first: a file that fails leaves the present source, the setting and the
    // generation as they were.
    std::unique_ptr<CMBTiles> map = CMBTiles::open(path, error);
    if (!map)
        return false;
    m_pOffline = std::move(map);
    m_Settings.offlineMap = path;
    CTileSourceSettings::storeOfflineMap(path);
    // Raised before the signal, so that a slot calling pageSettings() gets the new address.
    ++m_nGeneration;
    emit changed();
    return true;
}

void CBaseLayer::closeOfflineMap()
{
    m_pOffline.reset();
    m_Settings.offlineMap.clear();
    CTileSourceSettings::storeOfflineMap({});
    ++m_nGeneration;
    emit changed();
}

QVariantMap CBaseLayer::pageSettings() const
{
    QVariantMap page;
    // Generation 3 gives a path of /g3/{z}/{x}/{y}, the braces being left for the page to fill in.
    // A new number makes new addresses, so tiles the page loaded from the former source are not
    // taken for the present ones.
    page.insert(QStringLiteral("tileUrl"),
                QStringLiteral("%1:/g%2/{z}/{x}/{y}").arg(QLatin1String(kTileScheme)).arg(m_nGeneration));
    if (m_pOffline) {
        const CMBTiles::Bounds& b = m_pOffline->bounds();
        page.insert(
            {{"attribution", m_pOffline->attribution()},
             {"minNativeZoom", m_pOffline->minZoom()},
             {"maxNativeZoom", m_pOffline->maxZoom()},
             {"bounds",
              QVariantMap{{"west", b.west}, {"south", b.south}, {"east", b.east}, {"north", b.north}}}});
    } else {
        page.insert({{"attribution", m_Settings.attribution},
                     {"minNativeZoom", 0},
                     {"maxNativeZoom", m_Settings.maxNativeZoom}});
    }
    return page;
}

bool CBaseLayer::serviceDown() const
{
    // An invalid time means no failure is on record. A failure 29 seconds old still counts, one 30
    // seconds old does not.
    return m_LastFailure.isValid() && m_LastFailure.secsTo(QDateTime::currentDateTimeUtc()) < kRetrySeconds;
}

QString CBaseLayer::notice(int zoom, int x0, int y0, int x1, int y1) const
{
    if (m_pOffline)
        return text(IDS_NOTICE_OFFLINEMAP).replace(QLatin1String("%s"), m_pOffline->name());
    if (m_Settings.urlTemplate.isEmpty())
        return text(IDS_NOINTERNET);
    if (!serviceDown())
        return {};
    // Tiles along one side of the world at this zoom: 8 at zoom 3, so indexes are clipped to 0..7.
    // A view wholly outside leaves an empty range, caught below before it could lead to a division
    // by zero.
    const qint64 count = qint64(1) << std::clamp(zoom, 0, 24);
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = static_cast<int>(std::min<qint64>(x1, count - 1));
    y1 = static_cast<int>(std::min<qint64>(y1, count - 1));
    if (x1 < x0 || y1 < y0)
        return text(IDS_NOINTERNET);
    // A large view is counted on every n-th tile.
    const qint64 tiles = qint64(x1 - x0 + 1) * (y1 - y0 + 1);
    // The division rounds down, so the sample can exceed kCountedTiles: 1000 tiles give step 2 and
    // 500 lookups.
    const int step = static_cast<int>(std::max<qint64>(1, tiles / kCountedTiles));
    int seen = 0, cached = 0, filled = 0;
    // i numbers the tiles row by row; the remainder by the row's width is the column, the quotient
    // the row.
    for (qint64 i = 0; i < tiles; i += step) {
        const int x = x0 + static_cast<int>(i % (x1 - x0 + 1));
        const int y = y0 + static_cast<int>(i / (x1 - x0 + 1));
        ++seen;
        if (m_pCache->contains(zoom, x, y))
            ++cached;
        else if (filled == 0 && !m_pCache->tileOrFill(zoom, x, y).isNull())
            ++filled;
    }
    if (cached == 0 && filled == 0)
        return text(IDS_NOINTERNET);
    // Filled tiles do not count towards the share, which rounds down: 2 cached of 3 seen gives 66.
    return text(IDS_NOTICE_FROMCACHE).replace(QLatin1String("%d"), QString::number(cached * 100 / seen));
}

void CBaseLayer::serve(QWebEngineUrlRequestJob* job)
{
    // The address is SCHEME:/g<generation>/<zoom>/<x>/<y>.
    const QStringList parts = job->requestUrl().path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // A path of /g3/5/17/11 splits into four parts. The first, the generation, is not checked; the
    // others must be numbers and name an existing tile.
    bool ok[3] = {false, false, false};
    const int zoom = parts.size() == 4 ? parts[1].toInt(&ok[0]) : -1;
    const int x = parts.size() == 4 ? parts[2].toInt(&ok[1]) : -1;
    const int y = parts.size() == 4 ? parts[3].toInt(&ok[2]) : -1;
    if (!ok[0] || !ok[1] || !ok[2] || !isTileOfTheWorld(zoom, x, y)) {
        job->fail(QWebEngineUrlRequestJob::UrlInvalid);
        return;
    }
    if (m_pOffline) {
        // Stored bytes that decode go out unchanged; a missing or broken tile is replaced by a
        // drawn one. Either way the service is not asked while an offline map is open.
        const QByteArray bytes = m_pOffline->tileBytes(zoom, x, y);
        if (!decodeTile(bytes).isNull())
            reply(job, bytes);
        else
            replyImage(job, m_pOffline->tileOrFill(zoom, x, y));
        return;
    }
    if (const std::optional<CTileCache::Entry> entry = m_pCache->lookup(zoom, x, y)) {
        reply(job, entry->bytes);
        m_pCache->markUsed(zoom, x, y);
        // A stale tile is shown at once and asked for again for the next view.
        if (entry->validity.freshUntil <= QDateTime::currentDateTimeUtc() && !serviceDown())
            fetch(zoom, x, y, {});
        return;
    }
    if (m_Settings.urlTemplate.isEmpty() || serviceDown()) {
        replyFromCache(job, zoom, x, y);
        return;
    }
    fetch(zoom, x, y, {job, {}});
}

// `done` may run before this returns, so a caller has to have its own state in order first. Unlike
// serve(), a stale tile is not good enough here and is requested again.
void CBaseLayer::fetchIntoCache(int zoom, int x, int y, std::function<void(bool)> done)
{
    if (m_pOffline || !isTileOfTheWorld(zoom, x, y) || m_Settings.urlTemplate.isEmpty()) {
        done(false);
        return;
    }
    if (const std::optional<CTileCache::Entry> entry = m_pCache->lookup(zoom, x, y);
        entry && entry->validity.freshUntil > QDateTime::currentDateTimeUtc()) {
        done(true);
        return;
    }
    fetch(zoom, x, y, {nullptr, std::move(done)});
}

void CBaseLayer::fetch(int zoom, int x, int y, Waiting waiting)
{
    const QString key = tileKey(zoom, x, y);
    const bool running = m_Waiting.contains(key);
    // The key alone marks a request as running. A background refresh has nobody waiting but still
    // enters an empty list, so that a later call for the tile joins it instead of sending a second
    // request.
    if (waiting.job || waiting.done)
        m_Waiting[key].append(std::move(waiting));
    else
        m_Waiting[key];
    if (running)
        return;
    QNetworkRequest request(QUrl(m_Settings.tileUrl(zoom, x, y)));
    // The services' usage rules ask for an agent that names the program.
    request.setHeader(QNetworkRequest::UserAgentHeader, mapUserAgent());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // With these headers the service can answer 304 without a body, and fetched() then only renews
    // the entry's validity.
    if (const std::optional<CTileCache::Entry> entry = m_pCache->lookup(zoom, x, y)) {
        if (!entry->validity.etag.isEmpty())
            request.setRawHeader("If-None-Match", entry->validity.etag);
        if (!entry->validity.lastModified.isEmpty())
            request.setRawHeader("If-Modified-Since", entry->validity.lastModified);
    }
    ++m_nServiceRequests;
    QNetworkReply* reply = m_Network.get(request);
    // A tile is some kilobytes: a larger answer is cut off.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        // Aborting ends the reply with an error, so fetched() does not store the partial body even
        // though the status was 200.
        if (received > kMaxTileBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, zoom, x, y] { fetched(reply, zoom, x, y); });
}

void CBaseLayer::fetched(QNetworkReply* reply, int zoom, int x, int y)
{
    reply->deleteLater();
    // Taken out before any callback runs, so that a callback asking for the same tile starts a new
    // request.
    const QList<Waiting> waiting = m_Waiting.take(tileKey(zoom, x, y));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QByteArray unkept; // a tile shown without being kept (its service forbids it, or the disk is full)
    // Read before m_LastFailure changes, so the signal goes out only when the state flips, not on
    // each further failure.
    const bool wasDown = serviceDown();
    if (status == 0) {
        // No answer at all: the service is not reached.
        m_LastFailure = now;
    } else {
        // Any HTTP status, even 404 or 500, shows that the service is reachable.
        m_LastFailure = {};
        const CTileValidity validity = tileValidity(headersOf(*reply), now);
        if (status == 304) {
            m_pCache->renew(zoom, x, y, validity);
        } else if (status == 200 && reply->error() == QNetworkReply::NoError) {
            const QByteArray bytes = reply->read(kMaxTileBytes + 1);
            if (!m_pCache->store(zoom, x, y, bytes, validity) && !decodeTile(bytes).isNull())
                unkept = bytes;
        }
    }
    if (serviceDown() != wasDown)
        emit serviceStateChanged();
    // Settled last, when the cache already holds what was stored. A job the page has dropped
    // meanwhile reads as null here and is skipped.
    for (const Waiting& w : waiting) {
        if (w.job && !unkept.isEmpty())
            ::reply(w.job, unkept);
        else if (w.job)
            replyFromCache(w.job, zoom, x, y);
        // Reports what the cache holds, not how the request ended.
        if (w.done)
            w.done(m_pCache->contains(zoom, x, y));
    }
}

void CBaseLayer::replyFromCache(QWebEngineUrlRequestJob* job, int zoom, int x, int y) const
{
    // The tile itself comes first; failing that, one drawn from others, and replyImage() fails the
    // job when there is none.
    if (const QByteArray bytes = m_pCache->tileBytes(zoom, x, y); !decodeTile(bytes).isNull()) {
        reply(job, bytes);
        return;
    }
    replyImage(job, m_pCache->tileOrFill(zoom, x, y));
}
