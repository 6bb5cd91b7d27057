/*
 * Serves map tiles from an SQLite file opened read-only. Opening checks the raw file header,
 * restricts the connection, reads the metadata and decodes one sample tile; the object is handed
 * out only when all of this succeeds. The queries share one work counter, which is refilled before
 * each of them and counted down by the progress handler. Tile lookups reuse one prepared statement
 * and that counter even though tileBytes is const, so calls on the same object must not overlap.
 */
#include "tiles/mbtiles.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTextDocumentFragment>
#include <sqlite3.h>

#include <array>

namespace {

// Work one query may do, in steps of a thousand virtual machine instructions: far above a lookup
// by the tiles' index, far below what a view built to spin forever would take.
constexpr int kWorkBudget = 20000;
// Rows beyond this number are ignored, not reported as an error.
constexpr int kMaxMetadataRows = 1000;
constexpr int kMaxAttribution = 300;
// Must not exceed the deepest zoom that isTileOfTheWorld accepts, or tileBytes would refuse levels
// that the metadata announces.
constexpr int kDeepestZoom = 24;

// The progress handler: interrupts the query that runs once its work is spent.
int spendWork(void* left)
{
    // SQLite stops the running statement when this returns nonzero, and its step then reports an
    // error. With a budget of 20000 and a call every 1000 instructions, that comes after about 20
    // million instructions.
    int& work = *static_cast<int*>(left);
    return --work < 0 ? 1 : 0;
}

QString text(sqlite3_stmt* statement, int column)
{
    // The text is fetched before its length, because fetching may convert the value and change the
    // byte count. SQL NULL gives a null pointer and so a null string.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(statement, column)) : QString();
}

quint32 bigEndian(const QByteArray& bytes, int at, int size)
{
    quint32 value = 0;
    // Each round moves the earlier bytes up by eight bits: 0x10, 0x00 becomes 4096. The cast keeps
    // bytes above 0x7F from being sign-extended.
    for (int i = 0; i < size; ++i)
        value = value << 8 | static_cast<quint8>(bytes[at + i]);
    return value;
}

// What the file's own header says is wrong with it, or nothing.
QString headerProblem(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot be read (%1)").arg(file.errorString());
    const QByteArray header = file.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return QStringLiteral("is not an MBTiles offline map (no SQLite database)");
    // 65536 does not fit in the two-byte field and is stored as 1.
    const quint32 pageSize = bigEndian(header, 16, 2) == 1 ? 65536 : bigEndian(header, 16, 2);
    // The last test admits powers of two only: 4096 & 4095 is 0, while 5000 & 4999 is not.
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return QStringLiteral("is damaged (its database header is not valid)");
    // The page count is kept up to date by every writer whose change counter matches it.
    const bool countValid = bigEndian(header, 24, 4) == bigEndian(header, 92, 4);
    const qint64 pages = bigEndian(header, 28, 4);
    // Only a file shorter than its page count is refused: 100 pages of 4096 bytes need at least
    // 409600 bytes.
    if (countValid && pages > 0 && file.size() < pages * qint64(pageSize))
        return QStringLiteral("is truncated (%1 of %2 bytes)").arg(file.size()).arg(pages * qint64(pageSize));
    return {};
}

// Expects west, south, east, north in degrees. On any error it returns without touching the
// bounds, so the values they had before stay in force.
void parseBounds(const QString& value, CMBTiles::Bounds& bounds)
{
    const QStringList parts = value.split(QLatin1Char(','));
    if (parts.size() != 4)
        return;
    std::array<double, 4> v{};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toDouble(&ok);
        if (!ok)
            return;
    }
    // West must be less than east, so an area across the 180th meridian, such as 170 to -170, is
    // not taken over.
    if (v[0] < -180.0 || v[2] > 180.0 || v[1] < -90.0 || v[3] > 90.0 || v[0] >= v[2] || v[1] >= v[3])
        return;
    bounds = {v[0], v[1], v[2], v[3]};
}

// Returns -1 for anything but a whole number in range, which readMetadata treats like a missing
// entry.
int zoomValue(const QString& value)
{
    bool ok = false;
    const int zoom = value.trimmed().toInt(&ok);
    return ok && zoom >= 0 && zoom <= kDeepestZoom ? zoom : -1;
}

// Prepares and runs a query of the file with a fresh work budget; its statement is finished on return.
class CQuery {
public:
    CQuery(sqlite3* db, const char* sql, int& workLeft) : m_pDb(db)
    {
        // The progress handler counts down this same variable, so what an earlier query used up
        // must not be charged to this one.
        workLeft = kWorkBudget;
        m_nResult = sqlite3_prepare_v2(db, sql, -1, &m_pStatement, nullptr);
        // SQL without a statement in it prepares successfully but gives a null pointer, so both
        // are checked.
        m_bPrepared = m_nResult == SQLITE_OK && m_pStatement;
    }
    ~CQuery() { sqlite3_finalize(m_pStatement); }
    CQuery(const CQuery&) = delete;
    CQuery& operator=(const CQuery&) = delete;

    bool prepared() const { return m_bPrepared; }
    // The result is kept so that failed() can tell the normal end of the rows from an error or an
    // interruption.
    bool step() { return prepared() && (m_nResult = sqlite3_step(m_pStatement)) == SQLITE_ROW; }
    bool failed() const
    {
        return m_nResult != SQLITE_OK && m_nResult != SQLITE_ROW && m_nResult != SQLITE_DONE;
    }
    sqlite3_stmt* statement() const { return m_pStatement; }
    // The connection keeps only the message of its latest call, so read this before using the
    // connection again.
    QString error() const { return QString::fromUtf8(sqlite3_errmsg(m_pDb)); }

private:
    sqlite3* m_pDb;
    sqlite3_stmt* m_pStatement = nullptr;
    int m_nResult = SQLITE_OK;
    bool m_bPrepared = false;
};

} // namespace

std::unique_ptr<CMBTiles> CMBTiles::open(const QString& path, QString& error)
{
    const QString file = QFileInfo(path).fileName();
    // Each problem text is the rest of a sentence that begins with the file name.
    const auto fail = [&](const QString& why) {
        error = QStringLiteral("%1 %2").arg(file, why);
        return nullptr;
    };
    if (const QString problem = headerProblem(path); !problem.isEmpty())
        return fail(problem);

    std::unique_ptr<CMBTiles> map(new CMBTiles);
    map->m_strPath = path;
    // SQLite normally hands back a connection even when opening fails. The message is read from
    // it, and the destructor closes it when the map is dropped on an early return.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &map->m_pDb, SQLITE_OPEN_READONLY, nullptr)
        != SQLITE_OK)
        return fail(
            QStringLiteral("cannot be opened (%1)").arg(QString::fromUtf8(sqlite3_errmsg(map->m_pDb))));
    // The file's schema may hold views and triggers: they run no functions with side effects, no
    // value grows beyond a few tiles, and no query runs longer than its budget.
    sqlite3_db_config(map->m_pDb, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(map->m_pDb, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(map->m_pDb, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_limit(map->m_pDb, SQLITE_LIMIT_LENGTH, 4 * kMaxTileBytes);
    // SQLite keeps this address, so the counter must not move while the connection is open; it
    // lives in the heap object, which stays in place when the unique_ptr is moved.
    sqlite3_progress_handler(map->m_pDb, 1000, spendWork, &map->m_nWorkLeft);
    // The first query of the file, so the limits above have to be set by now.
    if (const QString problem = map->readMetadata(); !problem.isEmpty())
        return fail(problem);
    return map;
}

// Returns an empty string on success, otherwise the reason for open() to report. It also prepares
// the statement that tileBytes depends on.
QString CMBTiles::readMetadata()
{
    QString format;
    int minZoom = -1, maxZoom = -1;
    {
        CQuery query(m_pDb, "SELECT name, value FROM metadata", m_nWorkLeft);
        if (!query.prepared())
            return QStringLiteral("is not an MBTiles offline map (%1)").arg(query.error());
        // When a key occurs more than once, the last row wins, except that bounds which cannot be
        // read do not replace earlier ones.
        for (int row = 0; row < kMaxMetadataRows && query.step(); ++row) {
            const QString key = text(query.statement(), 0).trimmed().toLower();
            const QString value = text(query.statement(), 1);
            if (key == QLatin1String("name"))
                m_strName = value.trimmed().left(kMaxAttribution);
            else if (key == QLatin1String("format"))
                format = value.trimmed().toLower();
            else if (key == QLatin1String("attribution"))
                // Makers often give the credit as HTML with links; the map shows it as text.
                m_strAttribution = QTextDocumentFragment::fromHtml(value.left(4 * kMaxAttribution))
                                       .toPlainText()
                                       .simplified()
                                       .left(kMaxAttribution);
            else if (key == QLatin1String("minzoom"))
                minZoom = zoomValue(value);
            else if (key == QLatin1String("maxzoom"))
                maxZoom = zoomValue(value);
            else if (key == QLatin1String("bounds"))
                // Bounds that are no area of the world leave the whole world.
                parseBounds(value, m_Bounds);
        }
        // The loop also ends when a step fails, so an error halfway must be told apart from the
        // last row.
        if (query.failed())
            return QStringLiteral("is damaged (%1)").arg(query.error());
    }
    // A missing format is accepted here; the sample tile below decides then.
    if (!format.isEmpty() && format != QLatin1String("png") && format != QLatin1String("jpg")
        && format != QLatin1String("jpeg"))
        return QStringLiteral("holds %1 tiles; only PNG and JPEG map pictures can be shown")
            .arg(format.left(20));

    if (sqlite3_prepare_v2(
            m_pDb, "SELECT tile_data FROM tiles WHERE zoom_level = ?1 AND tile_column = ?2 AND tile_row = ?3",
            -1, &m_pTileQuery, nullptr)
        != SQLITE_OK)
        return QStringLiteral("is not an MBTiles offline map (%1)")
            .arg(QString::fromUtf8(sqlite3_errmsg(m_pDb)));
    // If either level is missing or unusable, both are taken from the tiles themselves.
    if (minZoom < 0 || maxZoom < 0) {
        CQuery query(m_pDb, "SELECT MIN(zoom_level), MAX(zoom_level) FROM tiles", m_nWorkLeft);
        // MIN and MAX over an empty table still give one row, holding NULL, so a successful step
        // alone does not prove that there are tiles.
        if (!query.step() || sqlite3_column_type(query.statement(), 0) == SQLITE_NULL)
            return query.failed() ? QStringLiteral("is damaged (%1)").arg(query.error())
                                  : QStringLiteral("holds no tiles");
        minZoom = zoomValue(text(query.statement(), 0));
        maxZoom = zoomValue(text(query.statement(), 1));
    }
    // As minZoom is at least 0 after the first test, the second also catches a maxZoom of -1.
    if (minZoom < 0 || maxZoom < minZoom)
        return QStringLiteral("gives no valid zoom levels");
    m_nMinZoom = minZoom;
    m_nMaxZoom = maxZoom;
    // One of its deepest tiles must be a picture, or the file is no raster map.
    CQuery sample(m_pDb, "SELECT tile_data FROM tiles WHERE zoom_level = ?1 LIMIT 1", m_nWorkLeft);
    if (!sample.prepared())
        return QStringLiteral("is damaged (%1)").arg(sample.error());
    sqlite3_bind_int(sample.statement(), 1, maxZoom);
    if (!sample.step())
        return sample.failed() ? QStringLiteral("is damaged (%1)").arg(sample.error())
                               : QStringLiteral("holds no tiles at its zoom level %1").arg(maxZoom);
    // The bytes are copied, because the blob pointer is valid only while the statement stays on
    // this row.
    const QByteArray bytes(static_cast<const char*>(sqlite3_column_blob(sample.statement(), 0)),
                           sqlite3_column_bytes(sample.statement(), 0));
    if (decodeTile(bytes).isNull())
        return QStringLiteral("holds tiles that are no PNG or JPEG map pictures of at most 1 MB");
    // Without a name in the metadata the file name serves, less its last suffix: alps.v2.mbtiles
    // gives alps.v2.
    if (m_strName.isEmpty())
        m_strName = QFileInfo(m_strPath).completeBaseName();
    return {};
}

CMBTiles::~CMBTiles()
{
    // The statement goes first: sqlite3_close refuses to close a connection that still has
    // unfinished statements. Both calls accept null, as left by an open that failed early.
    sqlite3_finalize(m_pTileQuery);
    sqlite3_close(m_pDb);
}

QByteArray CMBTiles::tileBytes(int zoom, int x, int y) const
{
    // The world check also keeps the shift and the row flip below in range. At zoom 3 there are 8
    // rows, so y = 1 is looked up as row 8 - 1 - 1 = 6.
    if (!m_pTileQuery || !isTileOfTheWorld(zoom, x, y) || zoom < m_nMinZoom || zoom > m_nMaxZoom)
        return {};
    m_nWorkLeft = kWorkBudget;
    // New values can be bound only to a statement that has been reset.
    sqlite3_reset(m_pTileQuery);
    sqlite3_bind_int(m_pTileQuery, 1, zoom);
    sqlite3_bind_int(m_pTileQuery, 2, x);
    // The file counts rows from the south.
    sqlite3_bind_int(m_pTileQuery, 3, (1 << zoom) - 1 - y);
    QByteArray bytes;
    // Anything but a blob, such as text or NULL, counts as no tile, and so does a blob that is
    // empty or above the size limit.
    if (sqlite3_step(m_pTileQuery) == SQLITE_ROW && sqlite3_column_type(m_pTileQuery, 0) == SQLITE_BLOB) {
        const int size = sqlite3_column_bytes(m_pTileQuery, 0);
        if (size > 0 && size <= kMaxTileBytes)
            bytes = QByteArray(static_cast<const char*>(sqlite3_column_blob(m_pTileQuery, 0)), size);
    }
    // Ends the read, so that the file is not kept locked between lookups. It also invalidates the
    // blob pointer, so the copy has to be made before.
    sqlite3_reset(m_pTileQuery);
    return bytes;
}
