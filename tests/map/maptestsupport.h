#pragma once
// Shared by the page tests: private settings without online services, and script helpers.
#include <QSettings>
#include <QTemporaryDir>
#include <QVariant>
#include <QtTest>

#include "map/mappage.h"
#include "map/mapview.h"
#include "strings/localizedstring.h"
#include "strings/xmldbase.h"

// Keeps the tests' settings away from the user's and turns the online services off, so the
// page shows its offline notice and never waits for the network.
inline void useOfflineMapSettings(QTemporaryDir& dir)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings settings("Norvane AG", "Velora-Studio");
    settings.setValue("Map/TileUrl", "");
    settings.setValue("Map/GeocoderUrl", "");
    QVERIFY2(SetLanguage("eng").loaded, stringDatabase().lastError().c_str());
}

// Runs a script in the page and waits for its value.
inline QVariant runJs(CIEView& view, const QString& script)
{
    QVariant result;
    bool done = false;
    view.page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 10000))
        qWarning("script did not answer: %s", qPrintable(script));
    return result;
}

inline bool waitForPage(CIEView& view)
{
    return QTest::qWaitFor([&] { return view.pageLoaded(); }, 20000);
}
