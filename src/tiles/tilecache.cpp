/*
 * Keeps map tiles as files and works from the folder itself, with no list of tiles in memory. A
 * stored tile is a pair of files, the image and a small text note with its freshness and
 * validators; lookup joins the two again, and renew rewrites only the note. The image's
 * modification time doubles as its time of last use, which markUsed sets and evict sorts by. A
 * running byte total decides when to evict: the first store counts the folder, later ones adjust
 * the figure, and evict replaces it with its own count.
 */
#include "tiles/tilecache.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <vector>

#include "model/safefile.h"

namespace {

// Notes of a tile are a few short lines; a longer file is not one.
constexpr qint64 kMaxNoteBytes = 2048;

void writeSafely(const QString& path, const QByteArray& bytes)
{
    writeFileSafely(QFile::encodeName(path).toStdString(), std::string_view(bytes.constData(), bytes.size()));
}

// A header value as kept: one line.
QByteArray oneLine(const QByteArray& value)
{
    // Notes are read back line by line, so a line break inside a value would start a false entry.
    // The cut keeps two values of 512 bytes and the expiry line well under the 2048 bytes that
    // lookup accepts.
    QByteArray line = value.left(512);
    line.replace('\r', ' ').replace('\n', ' ');
    return line;
}

} // namespace

CTileCache::CTileCache(QString folder, qint64 maxBytes)
    : m_strFolder(std::move(folder)), m_nMaxBytes(maxBytes)
{
}

QString CTileCache::tilePath(int zoom, int x, int y, const char* suffix) const
{
    return QStringLiteral("%1/%2/%3/%4%5")
        .arg(m_strFolder)
        .arg(zoom)
        .arg(x)
        .arg(y)
        .arg(QLatin1String(suffix));
}

QByteArray CTileCache::tileBytes(int zoom, int x, int y) const
{
    // With an empty folder the path would start at the file system root, as in /5/3/7.png, so no
    // folder means no tiles.
    if (m_strFolder.isEmpty() || !isTileOfTheWorld(zoom, x, y))
        return {};
    QFile file(tilePath(zoom, x, y, ".png"));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxTileBytes)
        return {};
    // The cap on the read holds even if the file grows after the size check.
    return file.read(kMaxTileBytes);
}

bool CTileCache::contains(int zoom, int x, int y) const
{
    return !m_strFolder.isEmpty() && isTileOfTheWorld(zoom, x, y)
           && QFileInfo::exists(tilePath(zoom, x, y, ".png"));
}

std::optional<CTileCache::Entry> CTileCache::lookup(int zoom, int x, int y) const
{
    Entry entry;
    entry.bytes = tileBytes(zoom, x, y);
    // An unreadable, oversized or empty image counts as no tile, and its notes are then not looked
    // at.
    if (entry.bytes.isEmpty())
        return std::nullopt;
    // Without notes (a tile put there by hand, or notes lost) the tile is stale: shown, and asked for again.
    entry.validity.freshUntil = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    QFile notes(tilePath(zoom, x, y, ".head"));
    if (notes.open(QIODevice::ReadOnly) && notes.size() <= kMaxNoteBytes) {
        for (const QByteArray& line : notes.readAll().split('\n')) {
            // Only the first space splits the line, so a value may hold spaces itself: etag "a b"
            // gives the key etag and the value "a b". The empty piece after the last line break
            // has no space and is skipped.
            const qsizetype space = line.indexOf(' ');
            if (space < 0)
                continue;
            const QByteArray key = line.left(space);
            const QByteArray value = line.mid(space + 1);
            if (key == "fresh-until")
                entry.validity.freshUntil = QDateTime::fromSecsSinceEpoch(value.toLongLong(), Qt::UTC);
            else if (key == "etag")
                entry.validity.etag = value;
            else if (key == "last-modified")
                entry.validity.lastModified = value;
        }
    }
    return entry;
}

void CTileCache::writeValidity(int zoom, int x, int y, const CTileValidity& validity)
{
    QByteArray notes = "fresh-until " + QByteArray::number(validity.freshUntil.toSecsSinceEpoch()) + '\n';
    if (!validity.etag.isEmpty())
        notes += "etag " + oneLine(validity.etag) + '\n';
    if (!validity.lastModified.isEmpty())
        notes += "last-modified " + oneLine(validity.lastModified) + '\n';
    writeSafely(tilePath(zoom, x, y, ".head"), notes);
}

bool CTileCache::store(int zoom, int x, int y, const QByteArray& bytes, const CTileValidity& validity)
{
    if (m_strFolder.isEmpty() || !isTileOfTheWorld(zoom, x, y) || !validity.mayStore
        || decodeTile(bytes).isNull())
        return false;
    // Counted before the new files are written; a later scan would include them, and the
    // adjustment below would add them a second time.
    if (!m_nBytes)
        m_nBytes = sizeOnDisk();
    const QString path = tilePath(zoom, x, y, ".png");
    const QString notesPath = tilePath(zoom, x, y, ".head");
    // A missing file has size 0, so a new tile adds its full size and a replaced one only the
    // difference: 12000 bytes over 10000, with notes of equal length, add 2000.
    const qint64 before = QFileInfo(path).size() + QFileInfo(notesPath).size();
    try {
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return false;
        writeSafely(path, bytes);
        writeValidity(zoom, x, y, validity);
    } catch (const FileError&) {
        return false;
    }
    *m_nBytes += bytes.size() + QFileInfo(notesPath).size() - before;
    if (m_nMaxBytes > 0 && *m_nBytes > m_nMaxBytes)
        evict();
    return true;
}

void CTileCache::renew(int zoom, int x, int y, const CTileValidity& validity)
{
    // Eviction may have removed the image since it was looked up, and a note alone would belong to
    // no tile.
    if (!contains(zoom, x, y) || !validity.mayStore)
        return;
    try {
        writeValidity(zoom, x, y, validity);
    } catch (const FileError&) {
        // The tile stays stale and is asked for again next time.
    }
}

void CTileCache::markUsed(int zoom, int x, int y) const
{
    // The time of last use is the file's modification time; setting it needs no write access.
    QFile file(tilePath(zoom, x, y, ".png"));
    if (file.open(QIODevice::ReadOnly))
        file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
}

qint64 CTileCache::sizeOnDisk() const
{
    qint64 total = 0;
    QDirIterator it(m_strFolder, {QStringLiteral("*.png"), QStringLiteral("*.head")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

void CTileCache::evict()
{
    struct Kept {
        QString path;
        QDateTime used;
        qint64 bytes;
    };
    std::vector<Kept> tiles;
    QDirIterator it(m_strFolder, {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    qint64 total = 0;
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // The note is found through the image's name: 7.png leads to 7.head in the same folder.
        const QFileInfo notes(info.path() + QLatin1Char('/') + info.completeBaseName()
                              + QStringLiteral(".head"));
        const qint64 bytes = info.size() + (notes.exists() ? notes.size() : 0);
        tiles.push_back({info.filePath(), info.lastModified(), bytes});
        total += bytes;
    }
    std::sort(tiles.begin(), tiles.end(), [](const Kept& a, const Kept& b) { return a.used < b.used; });
    // Going below the bound leaves room for further stores, so the folder is not scanned again for
    // each new tile. A bound of 1000 bytes gives a target of 900.
    const qint64 target = m_nMaxBytes - m_nMaxBytes / 10;
    for (const Kept& tile : tiles) {
        if (total <= target)
            break;
        QFile::remove(tile.path);
        QFile::remove(tile.path.chopped(4) + QStringLiteral(".head"));
        total -= tile.bytes;
    }
    // The fresh count replaces the running total, which also takes in files that changed by other
    // means than store.
    m_nBytes = total;
}
