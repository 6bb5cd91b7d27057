// The planning map at many markers: how long from one edit on the page (a drag, a node-type toggle)
// until the page has painted the result, and how long the full list takes (opening a project).
//   velora_bench_mapedit [--nodes 1000,3000] [--repeat 5]
// Runs the real page offscreen, with the online services off.
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "map/mapview.h"
#include "model/network.h"
#include "model/veloradoc.h"
#include "strings/localizedstring.h"

namespace {

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

QVariant runJs(CIEView& view, const QString& script)
{
    QVariant result;
    bool done = false;
    view.page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    waitUntil([&] { return done; }, 60000);
    return result;
}

// Scripts run in the order they are sent: a flag set after the next frame has been painted
// follows every page call the host made before it.
bool waitForPaint(CIEView& view)
{
    runJs(view, "window.benchPainted = false;"
                " requestAnimationFrame(function () { setTimeout(function () { window.benchPainted = true; "
                "}); }); 0");
    return waitUntil([&] { return runJs(view, "window.benchPainted").toBool(); }, 60000);
}

// Lets the document's observers send what the change made them queue.
void flushQueued()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// A town: nodes on a jittered grid of about 10 m spacing.
void fillNetwork(CVeloraDoc& doc, int count)
{
    CNetwork& network = *doc.GetCurrentNetwork();
    const int side = static_cast<int>(std::ceil(std::sqrt(count)));
    for (int i = 0; i < count; ++i) {
        const int row = i / side;
        const int column = i % side;
        const double lat = 47.0 + row * 0.0001 + (i % 7) * 0.00001;
        const double lng = 8.0 + column * 0.00015 + (i % 5) * 0.00001;
        CNetworkNode* node = doc.AddNode(network, i, lat, lng, 0.0, 0.0);
        node->setAggregation(i % 97 == 0);
    }
}

struct Timing {
    double open = 0.0;
    double toggle = 0.0;
    double drag = 0.0;
};

Timing measure(int count, int repeat)
{
    CVeloraDoc doc;
    CIEView view(CIEView::PlanningMap);
    view.setDocument(&doc);
    view.resize(1280, 720);
    view.show();
    view.ReloadMapPage();
    if (!waitUntil([&] { return view.pageLoaded(); }, 60000)) {
        std::fprintf(stderr, "velora_bench_mapedit: the map page did not load\n");
        return {};
    }
    Timing timing;
    QElapsedTimer clock;
    std::vector<double> opens, toggles, drags;
    for (int r = 0; r < repeat; ++r) {
        doc.DeleteContents();
        fillNetwork(doc, count);
        // A page without markers: every marker is made anew.
        view.deleteAllMarkers();
        clock.start();
        view.SyncMarkers();
        waitForPaint(view);
        opens.push_back(clock.elapsed() / 1000.0);
        // The marker pictures load after the first paint; the planner's edit comes later.
        waitUntil([] { return false; }, 2000);
        if (runJs(view, "markers.length").toInt() != count) {
            std::fprintf(stderr, "velora_bench_mapedit: the page shows %d markers, not %d\n",
                         runJs(view, "markers.length").toInt(), count);
            return {};
        }
        CNetwork& network = *doc.GetCurrentNetwork();
        // The planner's toggle in the marker's context menu, answered by the host.
        const int k = (r * 131 + count / 2) % count;
        const bool before = network.node(k)->aggregation();
        clock.start();
        runJs(view, QStringLiteral("toggleNodeType(markers[%1]); 0").arg(k));
        waitUntil([&] { return network.node(k)->aggregation() != before; }, 60000);
        flushQueued();
        waitForPaint(view);
        toggles.push_back(clock.elapsed() / 1000.0);
        // A drag: the marker moves on the page, which reports every marker's place.
        const double lat = network.node(k)->latitude();
        clock.start();
        runJs(view, QStringLiteral("(function (m) { m.fire('dragstart');"
                                   " m.setLatLng(L.latLng(m.getLatLng().lat + 0.00003, m.getLatLng().lng));"
                                   " m.fire('dragend'); })(markers[%1]); 0")
                        .arg(k));
        waitUntil([&] { return network.node(k)->latitude() != lat; }, 60000);
        flushQueued();
        waitForPaint(view);
        drags.push_back(clock.elapsed() / 1000.0);
    }
    timing.open = median(opens);
    timing.toggle = median(toggles);
    timing.drag = median(drags);
    return timing;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Edit-to-paint times of the planning map"));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("nodes"), QStringLiteral("Marker counts, comma separated."),
                      QStringLiteral("list"), QStringLiteral("1000,3000")});
    parser.addOption({QStringLiteral("repeat"), QStringLiteral("Edits per count (the median is shown)."),
                      QStringLiteral("n"), QStringLiteral("5")});
    parser.process(app);

    // Private settings with the online services off: the page never waits for the network.
    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    {
        QSettings settings("Norvane AG", "Velora-Studio");
        settings.setValue("Map/TileUrl", "");
        settings.setValue("Map/GeocoderUrl", "");
        settings.setValue("Map/TileCacheFolder", settingsDir.filePath("tiles"));
    }
    if (!SetLanguage("eng").loaded) {
        std::fprintf(stderr, "velora_bench_mapedit: the string database did not load\n");
        return 2;
    }
    const int repeat = std::max(1, parser.value(QStringLiteral("repeat")).toInt());
    std::printf("%8s %10s %10s %10s\n", "markers", "open s", "toggle s", "drag s");
    for (const QString& item : parser.value(QStringLiteral("nodes")).split(QLatin1Char(','))) {
        const int count = item.toInt();
        if (count <= 0)
            continue;
        const Timing t = measure(count, repeat);
        std::printf("%8d %10.3f %10.3f %10.3f\n", count, t.open, t.toggle, t.drag);
        std::fflush(stdout);
    }
    return 0;
}
