#pragma once
#include <QByteArray>
#include <QDateTime>

// What a tile service's caching headers say of a tile it sent: how long it may be shown without
// asking again, and what to ask with then.
struct CTileValidity {
    QDateTime freshUntil;    // asked again (conditionally) after this
    QByteArray etag;         // "ETag", for If-None-Match
    QByteArray lastModified; // "Last-Modified", for If-Modified-Since
    bool mayStore = true;    // false for "Cache-Control: no-store"
};

// The headers of one response, by name (any case); a missing one is empty.
struct CTileResponseHeaders {
    QByteArray cacheControl, expires, date, age, etag, lastModified;
};

// Reads Cache-Control (no-store, no-cache, max-age), Age and Expires against Date, as a private
// cache does; without any of them a tile is fresh for a tenth of the time since it last changed,
// at most a day, and otherwise is asked for again on the next view.
CTileValidity tileValidity(const CTileResponseHeaders& headers, const QDateTime& now);

// An HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT"); invalid when it is none.
QDateTime httpDate(const QByteArray& text);
