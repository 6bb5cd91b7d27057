// velora-screenshots: the pictures of the user guide, taken of the real program.
//   velora-screenshots OUTDIR LANGUAGE EXAMPLEDIR      (LANGUAGE: eng or deu)
// The main window is started with the sample project of EXAMPLEDIR and led through a planner's
// session: planning map, a node's metadata, the grid, a simulation, a DI-file, a layout that is
// not robust, and the quick start guide. Each state is saved as OUTDIR/shot_LANGUAGE_NAME.png.
// Settings and data live in a temporary home; the map service points to an address that
// answers nothing, so the build never talks to a server and the map shows its plain background.
#include <cstdio>
#include <functional>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QThread>
#include <QWebEnginePage>

#include "analysis/dilinks.h"
#include "map/mapview.h"
#include "model/buildingtype.h"
#include "model/projectfile.h"
#include "model/veloradoc.h"
#include "model/worldposition.h"
#include "report/filesave.h"
#include "ui/analysis/resultsbar.h"
#include "ui/app/appsettings.h"
#include "ui/configuration/networksbar.h"
#include "ui/frame/filecommands.h"
#include "ui/frame/mainframe.h"
#include "ui/frame/navigationpane.h"
#include "ui/frame/tabview.h"
#include "ui/frame/veloraapp.h"
#include "ui/guide/guidecontroller.h"
#include "ui/guide/splashscreen.h"
#include "ui/metadata/gridview.h"
#include "ui/metadata/metadataview.h"
#include "ui/simulation/runcontroller.h"
#include "ui/widgets/previewpane.h"
#include "ui/widgets/prompts.h"

namespace {

// How long one step of the session may take before the tool gives up.
constexpr int kStepMilliseconds = 60000;
// Time for the page to paint what it was just told.
constexpr int kSettleMilliseconds = 1200;

void pump(int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

// Lets the window and the page paint what they were just told.
bool settle()
{
    pump(kSettleMilliseconds);
    return true;
}

bool waitFor(const char* step, const std::function<bool()>& done)
{
    const QDeadlineTimer deadline(kStepMilliseconds);
    while (!done()) {
        if (deadline.hasExpired()) {
            std::fprintf(stderr, "velora-screenshots: gave up waiting for %s\n", step);
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return settle();
}

// What a script gives back in the page of `view`, or an invalid value when it does not answer.
QVariant evaluate(CIEView* view, const QString& script)
{
    QVariant result;
    bool answered = false;
    view->page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        answered = true;
    });
    const QDeadlineTimer deadline(5000);
    while (!answered && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return result;
}

// The number of markers the page shows, read back from the page itself.
int pageMarkers(CIEView* view)
{
    const QVariant count =
        evaluate(view, QStringLiteral("typeof markers === 'undefined' ? -1 : markers.length"));
    return count.isValid() ? count.toInt() : -1;
}

// The band of the map that holds the page's notice of a missing map service, wherever the page
// puts it; the whole map when the notice is not shown.
QRect noticeBand(CIEView* view)
{
    const QVariantList box =
        evaluate(view, QStringLiteral("(function () { var n = document.getElementById('noticeArea');"
                                      " if (!n || n.style.display === 'none') return [];"
                                      " var r = n.getBoundingClientRect(); return [r.top, r.bottom]; })()"))
            .toList();
    if (box.size() != 2)
        return view->rect();
    const int top = std::max(0, int(box.at(0).toDouble()) - 12);
    const int bottom = std::min(view->height(), int(box.at(1).toDouble()) + 12);
    return QRect(0, top, view->width(), bottom - top);
}

// Brings the lower tab forward that holds `view`.
void showLowerTab(CMainFrame* frame, QWidget* view)
{
    CTabView* tabs = frame->bottomView();
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i) == view || tabs->widget(i)->isAncestorOf(view))
            tabs->setCurrentIndex(i);
}

// The whole node form, also the part below the rows its scroll area shows.
QWidget* wholeForm(QWidget* view)
{
    const auto* scroll = view->findChild<QScrollArea*>();
    return scroll && scroll->widget() ? scroll->widget() : view;
}

// The sample project with two more houses east of the town, their devices in cellars: they reach
// too few neighbours, so the run stops at the robustness warning.
QString writeWeakProject(const QString& sample, const QDir& home)
{
    CVeloraDoc doc;
    try {
        OnOpenDocument(doc, QFile::encodeName(sample).toStdString());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velora-screenshots: %s\n", error.what());
        return {};
    }
    CNetwork* network = doc.GetCurrentNetwork();
    if (!network || network->nodeCount() == 0)
        return {};
    double east = network->node(0)->longitude();
    double latitude = 0;
    int serial = 0;
    for (const auto& node : network->nodes()) {
        east = std::max(east, node->longitude());
        latitude += node->latitude() / network->nodeCount();
        serial = std::max(serial, node->serialNumber());
    }
    for (int i = 0; i < 2; ++i) {
        auto node = std::make_unique<CNetworkNode>();
        node->setNetwork(network);
        node->setName(network->MakeUniqueNodeName());
        node->setLatitude(latitude + 0.0005 * i);
        node->setLongitude(east + 0.0012 + 0.0006 * i);
        node->setBuildingType(BuildingUndergroundCellar);
        const WorldPosition world = worldPositionOf(node->latitude(), node->longitude());
        node->setWorldX(world.x);
        node->setWorldY(world.y);
        node->setSerialNumber(++serial);
        network->appendNode(std::move(node));
    }
    QString path = home.filePath(QStringLiteral("outskirts.rfp"));
    try {
        OnSaveDocument(doc, QFile::encodeName(path).toStdString());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velora-screenshots: %s\n", error.what());
        return {};
    }
    return path;
}

class CSession {
public:
    CSession(const QString& out, const QString& lang, const QString& examples)
        : m_Out(out), m_Lang(lang), m_Examples(examples)
    {
    }

    bool run(CVeloraApp& velora, const QDir& home)
    {
        CMainFrame* frame = velora.mainFrame();
        // The pictures show the window at its size on a screen that has room for it, whatever
        // the size of the screen they are taken on.
        frame->setWindowState(Qt::WindowNoState);
        frame->resize(CMainFrame::kPreferredSize);
        CVeloraDoc& doc = velora.document();
        const auto networkShown = [&](int nodes) {
            return [&, nodes] {
                return velora.pendingDocument().isEmpty() && doc.GetCurrentNetwork()
                       && doc.GetCurrentNetwork()->nodeCount() == nodes && !frame->mapPagesLoading()
                       && pageMarkers(frame->planningMap()) >= nodes;
            };
        };
        if (!waitFor("the sample project on the planning map", networkShown(24)))
            return false;
        bool ok = save("planning", frame->grab())
                  && save("offline", frame->planningMap()->grab(noticeBand(frame->planningMap())));

        // A node chosen in the tree: its fields and its metadata form.
        CNetwork* network = doc.GetCurrentNetwork();
        frame->networksBar()->SelectNodeItem(*network->node(5));
        showLowerTab(frame, frame->metaDataView());
        ok = ok && settle() && save("node", frame->grab())
             && save("nodeform", wholeForm(frame->metaDataView())->grab());
        showLowerTab(frame, frame->gridView());
        ok = ok && settle() && save("grid", frame->bottomView()->grab());

        // A simulation of the sample and its best result.
        frame->activateCategory(CMainFrame::Category::Simulation);
        ok = ok && frame->runController().startSimulation(network) && waitFor("the simulation results", [&] {
                 return !frame->runController().isBusy() && !frame->outputPane()->renderedText().isEmpty();
             });
        showLowerTab(frame, frame->outputPane());
        ok = ok && settle() && save("simulation", frame->grab())
             && save("results", frame->navigationPane()->grab());

        // The DI-file the sample network reports, shown as its routes.
        frame->activateCategory(CMainFrame::Category::Analysis);
        prompts::setNextFileName(QDir(m_Examples).filePath(QStringLiteral("town_DAG.csv")));
        frame->resultsBar()->OnDIFile(DIMode::Routes);
        ok = ok && waitFor("the DI-file's routes", [&] { return !frame->mapPagesLoading(); })
             && save("analysis", frame->grab());

        // Two houses out of reach: the run waits at the robustness warning.
        const QString weak = writeWeakProject(QDir(m_Examples).filePath(QStringLiteral("town.rfp")), home);
        frame->activateCategory(CMainFrame::Category::Configuration);
        prompts::setNextFileName(weak);
        frame->fileCommands().OnFileOpen();
        ok = ok && !weak.isEmpty() && waitFor("the project with the outskirts", networkShown(26));
        frame->activateCategory(CMainFrame::Category::Simulation);
        ok = ok && frame->runController().startSimulation(doc.GetCurrentNetwork())
             && waitFor("the robustness warning",
                        [&] { return frame->activeCategory() == CMainFrame::Category::Warning; })
             && save("warning", frame->grab());
        frame->runController().warningAnswer(0);
        ok = ok && waitFor("the way back to planning", [&] { return !frame->runController().isBusy(); });

        // The quick start guide at its first step.
        velora.showGuideFromHelp();
        ok = ok && waitFor("the quick start guide", [&] {
                 return velora.guide()->window() && velora.guide()->window()->isVisible();
             });
        if (ok) {
            velora.guide()->window()->launch();
            ok = settle() && save("guide", velora.guide()->window()->grab());
        }
        doc.SetModifiedFlag(false);
        return ok;
    }

private:
    bool save(const char* name, const QPixmap& picture) const
    {
        const QString path =
            QDir(m_Out).filePath(QStringLiteral("shot_%1_%2.png").arg(m_Lang, QLatin1String(name)));
        const QString error = savePng(path, picture.toImage());
        if (error.isEmpty())
            return true;
        std::fprintf(stderr, "velora-screenshots: %s\n", qPrintable(error));
        return false;
    }

    QString m_Out;
    QString m_Lang;
    QString m_Examples;
};

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: velora-screenshots OUTDIR eng|deu EXAMPLEDIR\n");
        return 1;
    }
    QTemporaryDir home;
    if (!home.isValid() || !QDir().mkpath(QString::fromLocal8Bit(argv[1])))
        return 2;
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(name, QDir(home.path()).filePath(QString::fromLatin1(name)).toLocal8Bit());
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // No screen to draw on with the GPU at build time. The browser only shows the program's own
    // page here, and its sandbox cannot start as root or in many build containers, so it is off.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") + " --disable-gpu");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
    // The browser's start-up report and the platform's notes would only clutter the build's output.
    if (!qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
        qputenv("QT_LOGGING_RULES", "qt.webenginecontext.info=false;qt.qpa.*=false");
    QApplication app(argc, argv);
    const QString lang = QString::fromLatin1(argv[2]);
    if (lang != QLatin1String("eng") && lang != QLatin1String("deu"))
        return 1;
    prompts::setQuiet(true);
    {
        CAppSettings settings;
        settings.setLang(lang);
        settings.setShowSplash(false);
        QSettings map(QStringLiteral("Norvane AG"), QStringLiteral("Velora-Studio"));
        map.setValue(QStringLiteral("Map/TileUrl"), QStringLiteral("http://127.0.0.1:9/{z}/{x}/{y}.png"));
        map.setValue(QStringLiteral("Map/GeocoderUrl"), QStringLiteral("http://127.0.0.1:9/"));
    }
    const QString examples = QString::fromLocal8Bit(argv[3]);
    CVeloraApp velora;
    velora.InitInstance(QDir(examples).filePath(QStringLiteral("town.rfp")), false);
    CSession session(QString::fromLocal8Bit(argv[1]), lang, examples);
    return session.run(velora, QDir(home.path())) ? 0 : 2;
}
