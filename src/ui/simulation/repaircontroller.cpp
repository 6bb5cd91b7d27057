/*
 * Keeps one repair plan from the moment it is suggested until it is applied or dropped. suggest()
 * computes it on the window's thread and shows it in the bar and on the map. apply() changes
 * nothing itself: it raises m_bApplyPending and sends the run back to planning, and
 * applyAfterRun() pushes the edit step when runFinished arrives. While the flag is up, drop()
 * leaves the plan alone. The node choices in the options are indices, so they are tied to one
 * network and its node count.
 */
#include "ui/simulation/repaircontroller.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>

#include "analysis/calibrationfile.h"
#include "display/repairdisplay.h"
#include "map/mapview.h"
#include "model/veloradoc.h"
#include "strings/localizedstring.h"
#include "ui/app/commandstates.h"
#include "ui/editing/edithistory.h"
#include "ui/editing/repairstep.h"
#include "ui/simulation/repairkindsdialog.h"
#include "ui/simulation/runcontroller.h"
#include "ui/simulation/warningbar.h"

namespace {

QJsonArray mapItems(const RepairPlan& plan)
{
    // The object keys are what the map page's script receives, so a key renamed here must be
    // renamed there as well.
    QJsonArray items;
    for (const RepairMapItem& item : repairMapItems(plan, localizedText))
        items.append(QJsonObject{{QStringLiteral("lat"), item.latitude},
                                 {QStringLiteral("lng"), item.longitude},
                                 {QStringLiteral("label"), QString::fromStdString(item.label)},
                                 {QStringLiteral("isNew"), item.isNew}});
    return items;
}

} // namespace

CRepairController::CRepairController(CVeloraDoc& doc, CEditHistory& history, CRunController& runs,
                                     CIEView& planningMap, CCommandStates& commands, QObject* parent)
    : QObject(parent), m_Doc(doc), m_History(history), m_PlanningMap(planningMap), m_Commands(commands)
{
    setObjectName(QStringLiteral("RepairController"));
    // Queued after the run controller's own handler, so the edits are no longer blocked.
    connect(&runs, &CRunController::runFinished, this, &CRepairController::applyAfterRun,
            Qt::QueuedConnection);
}

void CRepairController::attach(CWarningBar& bar)
{
    m_pBar = &bar;
    connect(&bar, &CWarningBar::suggestRequested, this, &CRepairController::suggest);
    connect(&bar, &CWarningBar::kindsRequested, this, &CRepairController::editKinds);
    connect(&bar, &CWarningBar::applyRequested, this, &CRepairController::apply);
    connect(&bar, &CWarningBar::answered, this, &CRepairController::drop);
}

void CRepairController::suggest()
{
    CNetwork* network = m_Doc.existingCurrentNetwork();
    if (!m_pBar || !network)
        return;
    // Override cursors stack, so this one needs exactly one restore; the catch below lets a failed
    // search reach it too.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // On the channel model of the run that raised the warning: the project's calibration,
        // which the run has already found usable.
        RepairOptions options = optionsFor(*network);
        // Set on the local copy, so the calibration is read anew for each suggestion and does not
        // end up in m_Options.
        options.channel = documentCalibration(m_Doc, network->frequencyBand(), std::string());
        m_Plan = suggestRepairs(*network, options);
    } catch (const std::exception&) {
        m_Plan = RepairPlan{}; // a layout without a minimal cut: nothing to suggest
    }
    QApplication::restoreOverrideCursor();
    // Remembered for applyAfterRun(), which makes the changes on this network even if another one
    // is current by then.
    m_pNetwork = network;
    QStringList lines;
    for (const COutputEntry& line : repairLines(*m_Plan, localizedText))
        lines << QString::fromStdString(line.render(localizedText));
    m_pBar->showSuggestions(lines, !m_Plan->suggestions.empty());
    m_PlanningMap.callPage("showSuggestions", QJsonArray{mapItems(*m_Plan)});
}

void CRepairController::setOptions(const RepairOptions& options)
{
    m_Options = options;
    // Ties the node indices to the current network, so the next optionsFor() keeps them. With no
    // network only the options are stored.
    if (const CNetwork* network = m_Doc.existingCurrentNetwork()) {
        m_pOptionsNetwork = network;
        m_nOptionsNodes = network->nodeCount();
    }
}

const RepairOptions& CRepairController::optionsFor(const CNetwork& network)
{
    // The ticked nodes are plain indices. If node 4 of five is ticked and a node is then deleted,
    // the count of 4 no longer matches 5 and the ticks are cleared. The relay, antenna and limit
    // choices refer to no layout and are kept.
    if (m_pOptionsNetwork != &network || m_nOptionsNodes != network.nodeCount()) {
        m_Options.kinds.mountings = NodeChoice::none();
        m_pOptionsNetwork = &network;
        m_nOptionsNodes = network.nodeCount();
    }
    return m_Options;
}

void CRepairController::editKinds()
{
    const CNetwork* network = m_Doc.existingCurrentNetwork();
    if (!m_pBar || !network)
        return;
    CRepairKindsDialog dialog(optionsFor(*network), *network, m_pBar);
    if (dialog.exec() != QDialog::Accepted)
        return;
    setOptions(dialog.options());
    // A plan that found nothing still counts as shown, so allowing more kinds searches again.
    if (m_Plan)
        suggest();
}

void CRepairController::apply()
{
    if (!m_pBar || !m_Plan || m_Plan->suggestions.empty())
        return;
    // The run read the layout before the changes: it ends without results, and the changes are
    // made once it has ended.
    m_bApplyPending = true;
    // The flag must already be up here, because an answer signalled by this call leads to drop(),
    // which would otherwise discard the plan.
    m_pBar->backToPlanning();
}

void CRepairController::drop()
{
    if (m_bApplyPending)
        return;
    m_Plan.reset();
    if (m_pBar)
        m_pBar->showSuggestions({}, false);
    m_PlanningMap.callPage("clearSuggestions", {});
}

void CRepairController::applyAfterRun()
{
    // Runs also end without an apply; those leave the plan and the project untouched.
    if (!m_bApplyPending)
        return;
    // Lowered before the drop() at the end, which would return early while it is up.
    m_bApplyPending = false;
    m_Commands.refreshCommandStates();
    // The plan is moved into the step, but the optional still holds the emptied value until drop()
    // resets it.
    if (m_Plan && m_pNetwork)
        m_History.push(new CRepairStep({m_Doc}, *m_pNetwork, std::move(*m_Plan)));
    drop();
}
