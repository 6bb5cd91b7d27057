#pragma once
#include <QObject>
#include <QVector>

// "Prepare this area for offline use": fetches the tiles of a bounded area and zoom range into the
// tile cache, a few at a time, with progress and cancel. Only a tile service whose usage policy the
// settings mark as allowing it is asked (the default service forbids bulk downloads).
class CAreaPrefetch : public QObject {
    Q_OBJECT
public:
    struct Tile {
        int zoom, x, y;
    };
    // The most tiles one preparation fetches.
    static constexpr int kMaxTiles = 5000;

    // The tiles of the area x0..x1, y0..y1 at `zoom` and of the same area at each level down to
    // `deepest`; empty when they are more than kMaxTiles (`count` tells how many they are).
    static QVector<Tile> tilesOfArea(int zoom, int x0, int y0, int x1, int y1, int deepest, qint64& count);

    explicit CAreaPrefetch(QVector<Tile> tiles, QObject* parent = nullptr);
    // Whether the settings allow fetching in advance from the tile service (and no offline map is shown).
    static bool allowed();
    // Starts fetching; false (and nothing asked) when it is not allowed.
    bool start();
    void cancel();

signals:
    void progress(int done, int total);
    // All tiles were asked for, or the preparation was cancelled: `cached` of them are in the cache.
    void finished(int cached, int total);

private:
    void next();

    QVector<Tile> m_Tiles;
    int m_nNext = 0;
    int m_nRunning = 0;
    int m_nDone = 0;
    int m_nCached = 0;
    bool m_bCancelled = false;
    bool m_bFinished = false;
};
