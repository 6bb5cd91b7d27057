/*
 * Works out until when a received tile may be shown without asking the service again. The rules
 * are tried in order of precedence and the first that applies returns: no-store, no-cache,
 * max-age, Expires, then an estimate from Last-Modified. The validators are copied before any of
 * these returns, so they are there for a later conditional request in each case.
 */
#include "tiles/httpcaching.h"

#include <QList>
#include <QLocale>
#include <algorithm>

namespace {

constexpr qint64 kHeuristicCapSeconds = 24 * 3600;

// The value of "max-age=N" among the directives, or -1.
qint64 maxAge(const QList<QByteArray>& directives)
{
    for (const QByteArray& directive : directives)
        if (directive.startsWith("max-age=")) {
            bool ok = false;
            const qint64 seconds = directive.mid(8).trimmed().toLongLong(&ok);
            // A max-age that is negative or no number counts as 0, already stale; returning -1
            // instead would let Expires decide.
            return ok && seconds >= 0 ? seconds : 0;
        }
    return -1;
}

} // namespace

QDateTime httpDate(const QByteArray& text)
{
    const QString value = QString::fromLatin1(text.trimmed());
    // Only the preferred form of RFC 9110 is sent by tile services; the time is always GMT.
    if (!value.endsWith(QLatin1String(" GMT")))
        return {};
    // The C locale reads the English day and month names whatever the system language is.
    QDateTime date = QLocale::c().toDateTime(value.chopped(4), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss"));
    if (!date.isValid())
        return {};
    // The parsed value is in local time; this relabels it as UTC without moving the clock reading.
    date.setTimeSpec(Qt::UTC);
    return date;
}

CTileValidity tileValidity(const CTileResponseHeaders& headers, const QDateTime& now)
{
    CTileValidity validity;
    validity.etag = headers.etag.trimmed();
    validity.lastModified = headers.lastModified.trimmed();
    QList<QByteArray> directives = headers.cacheControl.toLower().split(',');
    for (QByteArray& directive : directives)
        directive = directive.trimmed();
    if (directives.contains("no-store")) {
        validity.mayStore = false;
        validity.freshUntil = now;
        return validity;
    }
    if (directives.contains("no-cache")) {
        validity.freshUntil = now;
        return validity;
    }
    bool ageOk = false;
    const qint64 age = std::max<qint64>(0, headers.age.trimmed().toLongLong(&ageOk));
    if (const qint64 seconds = maxAge(directives); seconds >= 0) {
        // Time already spent in caches on the way is taken off: max-age=3600 with Age 600 leaves
        // 3000 seconds.
        validity.freshUntil = now.addSecs(std::max<qint64>(0, seconds - (ageOk ? age : 0)));
        return validity;
    }
    const QDateTime date = httpDate(headers.date);
    if (!headers.expires.isEmpty()) {
        // An Expires that is no date means "already expired".
        const QDateTime expires = httpDate(headers.expires);
        // Measured from the server's own Date where there is one, so that a wrong local clock does
        // not change the lifetime.
        const qint64 lifetime = expires.isValid() ? (date.isValid() ? date : now).secsTo(expires) : 0;
        validity.freshUntil = now.addSecs(std::max<qint64>(0, lifetime - (ageOk ? age : 0)));
        return validity;
    }
    const QDateTime modified = httpDate(headers.lastModified);
    if (modified.isValid()) {
        const qint64 since = modified.secsTo(date.isValid() ? date : now);
        // A tile changed 5 days ago is fresh for 12 hours; from 10 days on the cap of a day holds.
        // A change date in the future gives 0.
        validity.freshUntil = now.addSecs(std::clamp<qint64>(since / 10, 0, kHeuristicCapSeconds));
        return validity;
    }
    validity.freshUntil = now;
    return validity;
}
