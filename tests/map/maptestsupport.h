#pragma once
// Shared by the page tests: private settings without online services, and script helpers.
#include <QEventLoop>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariant>
#include <QtTest>
#include <memory>

#include "map/mappage.h"
#include "map/mapview.h"
#include "strings/localizedstring.h"
#include "strings/xmldbase.h"

#include "model/network.h"
#include "model/veloradoc.h"

// Keeps the tests' settings away from the user's and turns the online services off, so the
// page shows its offline notice and never waits for the network.
inline void useOfflineMapSettings(QTemporaryDir& dir)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings settings("Norvane AG", "Velora-Studio");
    settings.setValue("Map/TileUrl", "");
    settings.setValue("Map/GeocoderUrl", "");
    settings.setValue("Map/TileCacheFolder", dir.filePath("tiles"));
    QVERIFY2(SetLanguage("eng").loaded, stringDatabase().lastError().c_str());
}

// Waits in a real event loop: the page's resources and channel messages are served on this
// thread, and the polling waits of QTest would add a sleep to every one of them.
template <typename Predicate> bool waitUntil(Predicate done, int timeoutMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(2);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

// Lets the page run for a while (fades, tile refreshes).
inline void letPageRun(int ms)
{
    waitUntil([] { return false; }, ms);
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
    if (!waitUntil([&] { return done; }, 10000))
        qWarning("script did not answer: %s", qPrintable(script));
    return result;
}

// The markers whose icon (27 wide and 26 high, anchored at its bottom centre) is not whole in the
// part of the map that is in view, with that part, the map's size and zoom; empty when all are.
inline QString markersOutOfView(CIEView& view)
{
    return runJs(
               view,
               "(function () { var r = map.getContainer().getBoundingClientRect();"
               " var view = document.documentElement;"
               " var left = Math.max(0, -r.left), top = Math.max(0, -r.top);"
               " var right = Math.min(view.clientWidth, r.right) - r.left;"
               " var bottom = Math.min(view.clientHeight, r.bottom) - r.top;"
               " var out = [];"
               " markers.forEach(function (m, k) { var p = map.latLngToContainerPoint(m.getLatLng());"
               " if (p.x - 14 < left || p.x + 13 > right || p.y - 26 < top || p.y > bottom) out.push(k); });"
               " return out.length ? 'markers ' + out.join(' ') + ' outside ' + [left, top, right, "
               "bottom].join(' ')"
               " + ' of ' + [map.getSize().x, map.getSize().y].join(' ') + ' at zoom ' + map.getZoom() : ''; "
               "})()")
        .toString();
}

inline bool waitForPage(CIEView& view)
{
    return waitUntil([&] { return view.pageLoaded(); }, 20000);
}

// A shown view of `role` on `document` whose page has loaded.
inline std::unique_ptr<CIEView> loadedMapView(int role, CVeloraDoc& document, QSize size = {900, 700})
{
    auto view = std::make_unique<CIEView>(role);
    view->setDocument(&document);
    view->resize(size);
    view->show();
    view->ReloadMapPage();
    if (!waitForPage(*view))
        qWarning("the map page did not load");
    return view;
}

// Places markers through the page's own placement path, as a double click does, and waits
// for their nodes.
inline bool placeMarkers(CIEView& view, CNetwork& network, const QList<QPointF>& positions)
{
    const int expected = network.nodeCount() + static_cast<int>(positions.size());
    for (const QPointF& p : positions)
        runJs(
            view,
            QStringLiteral("placeMarker(L.latLng(%1, %2)); 0").arg(p.x(), 0, 'g', 17).arg(p.y(), 0, 'g', 17));
    return waitUntil([&] { return network.nodeCount() == expected; }, 5000);
}

// An empty project on an empty map.
inline bool startOver(CIEView& view, CVeloraDoc& document)
{
    view.deleteAllMarkers();
    document.DeleteContents();
    document.SetModifiedFlag(false);
    return waitUntil([&] { return runJs(view, "markers.length").toInt() == 0; }, 5000);
}

// The planning map on an empty project, shared by the test classes of the planning page.
class PlanningPageFixture : public QObject {
protected:
    QTemporaryDir m_Settings;
    CVeloraDoc m_Doc;
    std::unique_ptr<CIEView> m_pView;

    bool loadPage()
    {
        useOfflineMapSettings(m_Settings);
        m_pView = loadedMapView(CIEView::PlanningMap, m_Doc);
        return m_pView->pageLoaded();
    }
    CNetwork& network() { return *m_Doc.GetCurrentNetwork(); }
    QVariant js(const QString& script) { return runJs(*m_pView, script); }
    void place(const QList<QPointF>& positions) { QVERIFY(placeMarkers(*m_pView, network(), positions)); }
    void startOver() { QVERIFY(::startOver(*m_pView, m_Doc)); }
};
