// The warning pane's suggestions and the simulation pane's load in the real window with the real
// planning page: suggested changes shown beside the markers, applied as one edit step that undo
// takes back, and the load of a result drawn and listed. Marker k stays node k throughout.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include "../../analysis/layoutfixture.h"
#include "analysis/layoutcut.h"
#include "analysis/repairsuggestions.h"
#include "markeralignment.h"
#include "model/projectfile.h"
#include "model/veloradoc.h"
#include "ui/analysis/resultsbar.h"
#include "ui/editing/edithistory.h"
#include "ui/frame/mainframe.h"
#include "ui/frame/veloraapp.h"
#include "ui/simulation/repairkindsdialog.h"
#include "ui/simulation/runcontroller.h"
#include "ui/simulation/simulationbar.h"
#include "ui/simulation/warningbar.h"
#include "ui/widgets/previewpane.h"
#include "uitestenv.h"

namespace {

// The ghosts and labels of the suggestions that cover another or lie outside the map, or "".
const QString kGhostsOverlapping = QStringLiteral(R"(
(function () {
    var canvas = document.getElementById('map_canvas').getBoundingClientRect();
    var boxes = Array.from(document.querySelectorAll('.leaflet-suggestion-pane .vx-ghost, '
                                                     + '.leaflet-suggestion-pane .vx-ghost-label'))
        .map(function (e) { return { name: e.className + ' ' + e.textContent, r: e.getBoundingClientRect() }; });
    var problems = [];
    boxes.forEach(function (a, i) {
        if (a.r.left < canvas.left || a.r.right > canvas.right || a.r.top < canvas.top || a.r.bottom > canvas.bottom)
            problems.push(a.name + ' outside the map');
        boxes.slice(0, i).forEach(function (b) {
            if (a.r.left < b.r.right && b.r.left < a.r.right && a.r.top < b.r.bottom && b.r.top < a.r.bottom)
                problems.push(a.name + ' covers ' + b.name);
        });
    });
    return problems.join('; ');
})()
)");

const QString kProject = QStringLiteral(VELORA_SOURCE_DIR "/examples/town.rfp");

// A block of twelve houses and, 2 km away, an antenna that only new relay nodes can reach.
QString writeWeakTown(const QTemporaryDir& dir)
{
    std::vector<PlacedNode> nodes;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            nodes.push_back({col * 60.0, row * 60.0});
    nodes.front().aggregation = true;
    nodes.push_back({2180.0, 60.0, BuildingExternalAntenna});
    std::unique_ptr<CNetwork> network = layoutOf(nodes);
    CVeloraDoc doc;
    const std::string key = network->name();
    doc.SetCurrentNetwork(doc.ensureNetworks().insert(key, std::move(network)));
    QString path = dir.filePath(QStringLiteral("weak.rfp"));
    OnSaveDocument(doc, path.toStdString());
    return path;
}

std::vector<int> buildingTypes(const CNetwork& network)
{
    std::vector<int> types;
    for (const auto& node : network.nodes())
        types.push_back(node->buildingType());
    return types;
}

} // namespace

class RepairAndLoadTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_Dir;
    CVeloraApp* m_pApp = nullptr;

    CMainFrame& frame() const { return *m_pApp->mainFrame(); }
    CNetwork* shown() const { return m_pApp->document().existingCurrentNetwork(); }
    QVariant js(const QString& script) const { return runJs(*frame().planningMap(), script); }
    QString alignment(const char* step)
    {
        const QString problem = settledMisalignment(*frame().planningMap(), shown());
        return problem.isEmpty() ? QString()
                                 : QStringLiteral("after %1: %2").arg(QLatin1String(step), problem);
    }
    // Presses "Changes allowed...", lets `choose` set the modal dialog and confirms it.
    void answerKindsDialog(CWarningBar& bar, const std::function<void(CRepairKindsDialog&)>& choose)
    {
        bool answered = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<CRepairKindsDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            choose(*dialog);
            dialog->accept();
            answered = true;
        });
        bar.kindsButton()->click();
        QVERIFY(answered);
    }
    bool waitForNodes(int count)
    {
        return waitUntil([&] { return shown() && shown()->nodeCount() == count; }, 10000);
    }

private slots:
    void initTestCase()
    {
        useOfflineMapSettings(m_Dir);
        prompts::setQuiet(true);
        m_pApp = new CVeloraApp;
        m_pApp->InitInstance(kProject, false);
        frame().resize(1280, 860);
        QVERIFY(waitForNodes(24));
        QVERIFY(waitForPage(*frame().planningMap()));
    }

    void cleanupTestCase() { delete m_pApp; }

    void loadOfTheResultOnDisplay()
    {
        frame().activateCategory(CMainFrame::Category::Simulation);
        frame().simulationBar()->OnStart();
        QVERIFY(waitUntil([&] { return !frame().runController().isBusy(); }, 30000));
        QTRY_VERIFY(frame().simulationBar()->results().rowCount() > 0);
        // The best result is drawn and described once the run has ended.
        QTRY_VERIFY(frame().outputPane()->renderedText().startsWith(QStringLiteral("Result 1 of")));
        auto* showLoad = frame().simulationBar()->findChild<QPushButton*>(QStringLiteral("showLoad"));
        QTRY_VERIFY(showLoad->isEnabled());
        showLoad->click();
        QTRY_COMPARE(js(QStringLiteral("loadLayer ? loadLayer.getLayers().length : 0")).toInt(), 24);
        const QString text = frame().outputPane()->renderedText();
        QVERIFY2(text.startsWith(QStringLiteral("Most loaded nodes of result 1:\n")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("No node exceeds the duty-cycle limit of 10 %.")),
                 qPrintable(text));
        QCOMPARE(alignment("Show load"), QString());
        // The legend says what the rings mean: battery life against the target, the limit in red.
        const QString legendTitle =
            QStringLiteral("document.querySelector('#legend .legend-title').textContent");
        QCOMPARE(js(legendTitle).toString(), QStringLiteral("Battery life"));
        QCOMPARE(js(QStringLiteral("document.querySelectorAll('#legend tr').length")).toInt(), 4);
        QCOMPARE(js(QStringLiteral("document.querySelectorAll('#legend .legend-label')[3].textContent"))
                     .toString(),
                 QStringLiteral("Over the duty-cycle limit of 10 %"));
        // Another result on display takes the colours away.
        frame().simulationBar()->OnNext();
        QTRY_COMPARE(js(QStringLiteral("loadLayer.getLayers().length")).toInt(), 0);
        QCOMPARE(js(legendTitle).toString(), QStringLiteral("Connection quality"));
        // So do the routes of a DI-file that the analysis pane draws on the planning map.
        showLoad->click();
        QTRY_COMPARE(js(QStringLiteral("loadLayer.getLayers().length")).toInt(), 24);
        prompts::setNextFileName(QStringLiteral(VELORA_SOURCE_DIR "/examples/town_DAG.csv"));
        frame().resultsBar()->OnDIFile(DIMode::Routes);
        QTRY_COMPARE(js(QStringLiteral("loadLayer.getLayers().length")).toInt(), 0);
        QCOMPARE(alignment("DI-file after the load"), QString());
    }

    void suggestionsApplyAsOneEditStep()
    {
        prompts::setNextFileName(writeWeakTown(m_Dir));
        frame().action("FILE_OPEN")->trigger();
        QVERIFY(waitForNodes(13));
        QCOMPARE(alignment("the open"), QString());
        CNetwork& network = *shown();
        const std::vector<int> typesBefore = buildingTypes(network);
        const RepairPlan expected = suggestRepairs(network);
        QVERIFY(!expected.suggestions.empty());

        frame().activateCategory(CMainFrame::Category::Simulation);
        frame().simulationBar()->OnStart();
        QTRY_COMPARE(frame().activeCategory(), CMainFrame::Category::Warning);
        CWarningBar& bar = *frame().warningBar();
        QVERIFY(!bar.applyButton()->isVisible());

        // With neither relays nor antennas allowed nothing helps, and the pane says what is missing.
        answerKindsDialog(bar, [](CRepairKindsDialog& dialog) {
            QVERIFY(dialog.relaysBox()->isChecked());
            QVERIFY(dialog.antennasBox()->isChecked());
            QVERIFY(!dialog.mountingsBox()->isChecked());
            dialog.relaysBox()->setChecked(false);
            dialog.antennasBox()->setChecked(false);
        });
        bar.suggestButton()->click();
        QVERIFY2(bar.suggestionLines().last().startsWith(
                     QStringLiteral("No set of at most 5 allowed changes makes the network work")),
                 qPrintable(bar.suggestionLines().join(QLatin1Char('\n'))));
        QVERIFY(!bar.applyButton()->isVisible());
        // Allowing them again suggests again; a node ticked for other mountings is the one allowed.
        answerKindsDialog(bar, [](CRepairKindsDialog& dialog) {
            dialog.relaysBox()->setChecked(true);
            dialog.antennasBox()->setChecked(true);
            dialog.mountingsBox()->setChecked(true);
            QCOMPARE(dialog.mountingNodes()->count(), 13);
            dialog.mountingNodes()->item(12)->setCheckState(Qt::Checked);
            QVERIFY(dialog.options().kinds.mountings.nodes == std::vector<int>{12});
            dialog.mountingNodes()->item(12)->setCheckState(Qt::Unchecked);
        });
        // One line per change, then whether the network then works.
        const QStringList lines = bar.suggestionLines();
        QCOMPARE(lines.size(), static_cast<qsizetype>(expected.suggestions.size() + 1));
        QVERIFY(
            lines[lines.size() - 2].endsWith(QStringLiteral("minimal cut %1").arg(expected.minimalCutAfter)));
        QVERIFY2(lines.last().startsWith(QStringLiteral("The network then works: ")),
                 qPrintable(lines.last()));
        QVERIFY(bar.applyButton()->isVisible());
        QTRY_COMPARE(js(QStringLiteral("suggestionLayer.getLayers().length")).toInt(),
                     static_cast<int>(expected.suggestions.size()));
        // The map zooms to the ghosts; neither they nor their labels cover each other.
        QCOMPARE(
            js(QStringLiteral("document.querySelectorAll('.leaflet-suggestion-pane .vx-ghost-label').length"))
                .toInt(),
            static_cast<int>(expected.suggestions.size()));
        QCOMPARE(js(kGhostsOverlapping).toString(), QString());
        QCOMPARE(alignment("the suggestions"), QString());
        QCOMPARE(network.nodeCount(), 13);

        // Apply ends the run as "Back to planning" and then makes the changes.
        bar.applyButton()->click();
        QVERIFY(waitUntil([&] { return !frame().runController().isBusy(); }, 30000));
        int relays = 0;
        for (const RepairSuggestion& s : expected.suggestions)
            relays += s.change.kind == RepairChange::Kind::NewNode;
        QVERIFY(relays > 0);
        QVERIFY(waitForNodes(13 + relays));
        QTRY_COMPARE(frame().activeCategory(), CMainFrame::Category::Configuration);
        QTRY_COMPARE(js(QStringLiteral("suggestionLayer.getLayers().length")).toInt(), 0);
        QCOMPARE(alignment("Apply"), QString());
        QCOMPARE(frame().editHistory().stack().count(), 1);
        QCOMPARE(frame().editHistory().stack().text(0), QStringLiteral("Apply suggested changes"));
        for (const RepairSuggestion& s : expected.suggestions)
            QCOMPARE(network.node(s.change.node)->buildingType(), s.change.buildingType);
        QCOMPARE(layoutCutOf(network).cut.size(), expected.minimalCutAfter);
        QVERIFY(m_pApp->document().IsModified());

        frame().editHistory().undo();
        QVERIFY(waitForNodes(13));
        QVERIFY(buildingTypes(network) == typesBefore);
        QCOMPARE(alignment("undo"), QString());
        frame().editHistory().redo();
        QVERIFY(waitForNodes(13 + relays));
        QCOMPARE(layoutCutOf(network).cut.size(), expected.minimalCutAfter);
        QCOMPARE(alignment("redo"), QString());

        // The changed network works: a run passes the check and has results.
        frame().activateCategory(CMainFrame::Category::Simulation);
        frame().simulationBar()->OnStart();
        QVERIFY(waitUntil([&] { return !frame().runController().isBusy(); }, 30000));
        QCOMPARE(frame().activeCategory(), CMainFrame::Category::Simulation);
        QTRY_VERIFY(frame().simulationBar()->results().rowCount() > 0);
    }
};

int main(int argc, char** argv)
{
    initUiTestEnvironment();
    QApplication app(argc, argv);
    RepairAndLoadTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "repairandload_test.moc"
