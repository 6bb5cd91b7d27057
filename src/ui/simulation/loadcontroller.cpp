/*
 * Works out the load of the nodes for one result row, colours them on the planning map with a
 * legend, and lists the figures in the output pane. showLoad does the whole job and remembers the
 * row, so that refreshLoad can repeat it when the figures behind it change. clearLoad forgets the
 * row, and signals that put something else on the map lead there.
 */
#include "ui/simulation/loadcontroller.h"

#include <QJsonArray>
#include <QJsonObject>

#include "analysis/nodeload.h"
#include "display/loaddisplay.h"
#include "map/mapview.h"
#include "model/codepage.h"
#include "model/network.h"
#include "model/veloradoc.h"
#include "strings/localizedstring.h"
#include "strings/stringids.h"
#include "ui/analysis/resultsbar.h"
#include "ui/app/appsettings.h"
#include "ui/simulation/batteryprofiledialog.h"
#include "ui/simulation/simulationbar.h"
#include "ui/widgets/previewpane.h"

namespace {

constexpr std::uint16_t kPlanningPage = 0;
constexpr std::size_t kListedNodes = 5;

} // namespace

CLoadController::CLoadController(CVeloraDoc& doc, CSimulationBar& bar, CResultsBar& results,
                                 CIEView& planningMap, CPreviewPane& output, QWidget& window)
    : QObject(&window), m_Doc(doc), m_Bar(bar), m_PlanningMap(planningMap), m_Output(output), m_Window(window)
{
    setObjectName(QStringLiteral("LoadController"));
    connect(&bar, &CSimulationBar::showLoadRequested, this, &CLoadController::showLoad);
    connect(&bar, &CSimulationBar::batteryProfileRequested, this, &CLoadController::editBatteryProfile);
    // Forgetting the row here also keeps a later refreshLoad from bringing the old colours back
    // over the new links.
    connect(&bar, &CSimulationBar::mapShowLinks, this, &CLoadController::clearLoad);
    connect(&bar, &CSimulationBar::mapBusy, this, &CLoadController::clearLoad);
    // The load belongs to the result it was worked out for: DI routes or a comparison drawn by the
    // analysis pane replace it as a new result's links do.
    connect(&results, &CResultsBar::planningMapShowLinks, this, &CLoadController::clearLoad);
}

void CLoadController::showLoad(int row)
{
    const ResultsTable& table = m_Bar.results();
    const CNetwork* network = m_Doc.existingCurrentNetwork();
    // The negative test comes before the cast to an unsigned type. A refused row returns without
    // touching the load already shown.
    if (!network || !m_Bar.resultsCurrent() || row < 0 || static_cast<arma::uword>(row) >= table.rowCount())
        return;
    // Read afresh on each call, so limits just saved by editBatteryProfile take effect.
    const CAppSettings settings;
    const double limit = settings.dutyCycleLimit();
    const BatteryProfile profile = settings.batteryProfile();
    std::vector<NodeLoad> loads;
    try {
        loads =
            computeNodeLoad(*network, table(row, ColumnLinkMetrics), table.linkFlows(row), profile, limit);
    } catch (const std::exception&) {
        // Without this, the map would keep the colours of the row shown before.
        clearLoad();
        return;
    }
    // Coloured by what the planner acts on: a battery that falls short of the target, a node that
    // breaks the duty-cycle limit.
    QJsonArray items;
    for (const NodeLoad& load : loads) {
        // load.node is an index into the very network the loads were computed from a moment ago.
        const CNetworkNode& node = *network->node(static_cast<int>(load.node));
        // Names are stored in code page 1252 but QString::fromStdString below reads UTF-8, so an
        // umlaut would be garbled without the conversion.
        const COutputEntry title = COutputEntry::message(
            IDS_LOAD_MARKER,
            {cp1252ToUtf8(load.name), percentText(load.transmitShare), batteryYearsText(load.batteryYears)},
            localizedText);
        items.append(QJsonObject{
            {QStringLiteral("lat"), node.latitude()},
            {QStringLiteral("lng"), node.longitude()},
            {QStringLiteral("colour"), QLatin1String(loadClassColour(loadClass(load, profile.targetYears)))},
            {QStringLiteral("title"), QString::fromStdString(title.render(localizedText))}});
    }
    QJsonArray rows;
    // The legend lists each class in kLoadClasses, even one no node falls into, and takes its
    // colours from the same function as the nodes, so the two agree.
    for (const LoadClass kind : kLoadClasses)
        rows.append(QJsonObject{
            {QStringLiteral("colour"), QLatin1String(loadClassColour(kind))},
            {QStringLiteral("label"),
             QString::fromStdString(loadClassText(kind, profile.targetYears, limit, localizedText))}});
    const QJsonObject legend{
        {QStringLiteral("title"), QString::fromStdString(LoadLocalizedString(IDS_LEGEND_LOAD_TITLE))},
        {QStringLiteral("rows"), rows}};
    m_PlanningMap.callPage("showLoad", QJsonArray{items, legend});
    m_nShownRow = row;
    m_Output.clear(kPlanningPage);
    // Rows count from 0 here and from 1 in the text: row 0 is listed as 1. The page was cleared
    // first, so the lines replace what it held.
    m_Output.addEntries(kPlanningPage, loadLines(loads, row + 1, limit, kListedNodes, localizedText));
    m_Output.render();
}

void CLoadController::editBatteryProfile()
{
    CAppSettings settings;
    CBatteryProfileDialog dialog(settings.batteryProfile(), settings.dutyCycleLimit(), &m_Window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Both settings are written before refreshLoad, because showLoad reads them from the settings
    // and not from the dialog. Cancel leaves settings and map as they were.
    settings.setBatteryProfile(dialog.profile());
    settings.setDutyCycleLimit(dialog.dutyCycleLimit());
    refreshLoad();
}

void CLoadController::clearLoad()
{
    // -1 marks that no load is on display. The lines already in the output pane stay.
    m_nShownRow = -1;
    m_PlanningMap.callPage("clearLoad", {});
}

void CLoadController::refreshLoad()
{
    // With no load shown, a changed project or profile must not make one appear.
    if (m_nShownRow < 0)
        return;
    const int row = m_nShownRow;
    if (m_Bar.resultsCurrent())
        showLoad(row);
    else
        clearLoad();
}
