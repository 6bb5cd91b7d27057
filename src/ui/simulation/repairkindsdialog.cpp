/*
 * Fills its widgets from the given options and reads them back in options(), so nothing is written
 * to the caller's options while the dialog is open. Relay mountings are matched by building type
 * and node mountings by list row, which makes the order of both part of the result. An unticked
 * group yields an empty choice, whatever is ticked inside it.
 */
#include "ui/simulation/repairkindsdialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "model/codepage.h"
#include "model/network.h"
#include "strings/localizedstring.h"
#include "strings/stringids.h"
#include "ui/app/uitext.h"

namespace {

// Upper end of the number field and of the clamp on the value it starts with.
constexpr int kMostChanges = 100;
// Rows of nodes shown at once; more scroll.
constexpr int kNodeRows = 8;

} // namespace

CRepairKindsDialog::CRepairKindsDialog(const RepairOptions& options, const CNetwork& network, QWidget* parent)
    : QDialog(parent), m_Options(options), m_pRelays(new QGroupBox(uiText(IDS_SUGGEST_KINDS_RELAYS), this)),
      m_pAntennas(new QCheckBox(uiText(IDS_SUGGEST_KINDS_ANTENNAS), this)),
      m_pMountings(new QGroupBox(uiText(IDS_SUGGEST_KINDS_MOUNTINGS), this)), m_pNodes(new QListWidget(this)),
      m_pMaxChanges(new QSpinBox(this))
{
    setObjectName(QStringLiteral("RepairKindsDialog"));
    // The title reuses the button's caption without the dots that announce a dialog.
    setWindowTitle(uiText(IDS_SUGGEST_KINDS_BUTTON).remove(QStringLiteral("...")));
    const RepairKinds& kinds = options.kinds;

    m_pRelays->setCheckable(true);
    // An empty list of relay mountings is how the options say that no relays are allowed, so there
    // is no separate flag to read.
    m_pRelays->setChecked(!kinds.relayMountings.empty());
    auto* relayRow = new QHBoxLayout(m_pRelays);
    for (int type = 0; type < kBuildingTypeCount; ++type) {
        auto* box = new QCheckBox(
            QString::fromStdString(LookupTextByName(kBuildingTypes[static_cast<std::size_t>(type)].labelId)),
            m_pRelays);
        // With no relays allowed, the mountings they would have are offered as the default.
        const std::vector<int>& shown =
            kinds.relayMountings.empty() ? RepairKinds{}.relayMountings : kinds.relayMountings;
        box->setChecked(std::find(shown.begin(), shown.end(), type) != shown.end());
        relayRow->addWidget(box);
        // Stored by type, which is how relayMounting() and options() find the box again.
        m_RelayMountings[static_cast<std::size_t>(type)] = box;
    }

    // The dialog has a single tick for all nodes: a choice of only some nodes shows as ticked too,
    // and options() then returns every node.
    m_pAntennas->setChecked(kinds.antennas.all || !kinds.antennas.nodes.empty());

    m_pMountings->setCheckable(true);
    m_pMountings->setChecked(kinds.mountings.all || !kinds.mountings.nodes.empty());
    auto* nodeColumn = new QVBoxLayout(m_pMountings);
    // Row i stands for node i, because options() returns row numbers as node indices. A null node
    // therefore gets a row with an empty name instead of being skipped, which would shift the rows
    // after it.
    for (int i = 0; i < network.nodeCount(); ++i) {
        const CNetworkNode* node = network.node(i);
        auto* item = new QListWidgetItem(
            QString::fromStdString(cp1252ToUtf8(node ? node->name() : std::string())), m_pNodes);
        // Rows can be ticked but not selected, so the tick is the only state a row has.
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(kinds.mountings.contains(i) ? Qt::Checked : Qt::Unchecked);
    }
    m_pNodes->setAccessibleName(uiText(IDS_SUGGEST_KINDS_MOUNTINGS));
    // Height of the visible rows plus the frame above and below: with rows of 20 pixels and a
    // frame of 1, 8 * 20 + 2 * 1 = 162.
    m_pNodes->setMaximumHeight(m_pNodes->sizeHintForRow(0) * kNodeRows + 2 * m_pNodes->frameWidth());
    nodeColumn->addWidget(m_pNodes);

    m_pMaxChanges->setRange(1, kMostChanges);
    // A limit outside the range is moved to its nearer end: 0 becomes 1 and 250 becomes 100.
    m_pMaxChanges->setValue(std::clamp(options.maxChanges, 1, kMostChanges));
    m_pMaxChanges->setAccessibleName(uiText(IDS_SUGGEST_KINDS_MAX));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pRelays);
    layout->addWidget(m_pAntennas);
    layout->addWidget(m_pMountings);
    auto* form = new QFormLayout;
    form->addRow(uiText(IDS_SUGGEST_KINDS_MAX) + QLatin1Char(':'), m_pMaxChanges);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(uiText(IDS_BTN_OK));
    buttons->button(QDialogButtonBox::Cancel)->setText(uiText(IDS_BTN_CANCEL));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

RepairOptions CRepairKindsDialog::options() const
{
    // Starts from the options given, so settings the dialog does not show pass through unchanged.
    RepairOptions options = m_Options;
    RepairKinds& kinds = options.kinds;
    kinds.relayMountings.clear();
    // Ticking relays without any mounting gives the same empty list as not allowing relays.
    if (m_pRelays->isChecked())
        for (int type = 0; type < kBuildingTypeCount; ++type)
            if (relayMounting(type)->isChecked())
                kinds.relayMountings.push_back(type);
    kinds.antennas = m_pAntennas->isChecked() ? NodeChoice::every() : NodeChoice::none();
    // Cleared first, so the result lists exactly the ticked rows in ascending order: rows 0 and 2
    // ticked of three give nodes 0 and 2.
    kinds.mountings = NodeChoice::none();
    if (m_pMountings->isChecked())
        for (int i = 0; i < m_pNodes->count(); ++i)
            if (m_pNodes->item(i)->checkState() == Qt::Checked)
                kinds.mountings.nodes.push_back(i);
    options.maxChanges = m_pMaxChanges->value();
    return options;
}
