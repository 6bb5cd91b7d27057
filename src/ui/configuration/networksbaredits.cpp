// The configuration pane's field edits, ApplyFields, the Delete command and the tree's
// answers to model changes.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <algorithm>

#include "model/veloradoc.h"
#include "strings/stringids.h"
#include "ui/app/modeltext.h"
#include "ui/app/uitext.h"
#include "ui/configuration/networksbar.h"
#include "ui/configuration/networkstree.h"
#include "ui/editing/deletenetworkstep.h"
#include "ui/editing/deletenodesstep.h"
#include "ui/editing/nodevaluestep.h"
#include "ui/editing/renamenetworkstep.h"
#include "ui/editing/renamenodestep.h"
#include "ui/metadata/gridview.h"
#include "ui/widgets/balloontip.h"
#include "ui/widgets/tristatecheckbox.h"

namespace {

// Puts the limits into the translated message: each pass replaces the first "%lld" left, 4
// characters long. "%lld to %lld" with 1 and 9 becomes "1 to %lld", then "1 to 9". A text with
// fewer placeholders leaves the surplus limits out.
QString errorMinMaxText(long long low, long long high)
{
    QString text = uiText(IDS_ERRORMINMAX);
    for (long long value : {low, high})
        if (const qsizetype at = text.indexOf(QLatin1String("%lld")); at >= 0)
            text.replace(at, 4, QString::number(value));
    return text;
}

} // namespace

// Shows the reason beside the edit and gives it the focus again. The rejected text stays, so each
// caller puts the last accepted value back itself.
void CNetworksBar::rejectEdit(QLineEdit* edit, const QString& title, const QString& text)
{
    m_pBalloon->showAt(edit, title, text);
    edit->setFocus();
}

// Runs at each keystroke, so typing "Lab" applies "L", "La" and "Lab" in turn if each name is
// free. An empty text is let through without being applied, which allows clearing the edit before
// typing a new name; leaving the edit brings the accepted name back.
void CNetworksBar::onNetworkNameEdited(const QString& text)
{
    if (text.isEmpty())
        return;
    CNetwork* network = m_pSelectedNetwork;
    if (!isNetworkNameFree(m_Doc.networks(), network, toModel(text))) {
        rejectEdit(m_pNetworkName, uiText(IDS_INPUTERROR), uiText(IDS_NETWORLUNIQUE));
        m_pNetworkName->setText(m_strNetworkName);
        return;
    }
    ApplyFields();
}

// Checks the name once, when editing ends, so a passing clash while typing raises no message. The
// node comes from the selection; with none or several items selected there is nothing to rename.
void CNetworksBar::onNodeNameFinished()
{
    const QString text = m_pNodeName->text();
    const QList<QTreeWidgetItem*> items = m_pTree->selectedItems();
    CNetworkNode* node = items.size() == 1 ? CNetworksTree::nodeOf(items.front()) : nullptr;
    if (text.isEmpty() || !node || !node->network())
        return;
    if (!node->network()->IsNodeNameUnique(node, toModel(text))) {
        rejectEdit(m_pNodeName, uiText(IDS_DATAERROR), uiText(IDS_NODENAMEUNIQUE));
        m_pNodeName->setText(m_strNodeName);
        return;
    }
    ApplyFields();
}

// Checks at each keystroke, so a wrong character or a number outside the limits is reported and
// undone at once.
void CNetworksBar::onSerialEdited(const QString& text)
{
    if (text.isEmpty())
        return;
    const SerialNumberInput input = parseSerialNumber(text.toStdString());
    if (input.check == SerialNumberCheck::ForbiddenCharacter)
        rejectEdit(m_pSerial, uiText(IDS_INVALIDCHAR), uiText(IDS_NUMBERSONLY));
    else if (input.check == SerialNumberCheck::OutOfRange)
        rejectEdit(m_pSerial, uiText(IDS_INPUTERROR), errorMinMaxText(kSerialNumberMin, kSerialNumberMax));
    // Covers every result but Accepted, so the old number also returns for one that has no message
    // above.
    if (input.check != SerialNumberCheck::Accepted) {
        m_pSerial->setText(QString::number(m_nSerialNumber));
        return;
    }
    ApplyFields();
}

// With several nodes selected, the flag records that the user touched this field, since the widget
// alone can't tell a choice from the mixed display. A single node needs no flag: applyNode
// compares the values.
void CNetworksBar::onBuildingTypeChosen(int)
{
    if (selectionKind() == Selection::SeveralNodes)
        m_bTypeChanged = true;
    ApplyFields();
}

void CNetworksBar::onAggregationClicked()
{
    if (selectionKind() == Selection::SeveralNodes)
        m_bAggregationChanged = true;
    ApplyFields();
}

// Brings the edits' accepted texts into the members, then writes them to whatever is selected. All
// the field handlers end here, so one change also carries along valid text waiting in another
// field.
void CNetworksBar::ApplyFields()
{
    // Reading the fields: an edit's text counts only once it passed its own check, so a
    // half-typed or empty text leaves the last accepted value in place.
    const QString networkName = m_pNetworkName->text();
    if (!networkName.isEmpty()
        && isNetworkNameFree(m_Doc.networks(), m_pSelectedNetwork, toModel(networkName)))
        m_strNetworkName = networkName;
    const SerialNumberInput serial = parseSerialNumber(m_pSerial->text().toStdString());
    if (serial.check == SerialNumberCheck::Accepted)
        m_nSerialNumber = serial.value;
    // Counts outside their limits stop the whole apply before anything reaches the model.
    if (const auto violation = checkAggregationCounts(m_Settings)) {
        QMessageBox::warning(this, uiText(IDS_INPUTERROR), errorMinMaxText(violation->low, violation->high));
        return;
    }

    // While this is set, nodeChanged and networkRenamed leave the fields alone. Otherwise the
    // first step, say a new node name, would reload the stored serial number and building type
    // over the new ones before applyNode had compared them. The earlier value is restored for
    // nested calls.
    const bool applyingBefore = m_bApplying;
    m_bApplying = true;
    const QList<QTreeWidgetItem*> items = m_pTree->selectedItems();
    const Selection kind = selectionKind();
    if (kind == Selection::OneNetwork) {
        if (CNetwork* network = CNetworksTree::networkOf(items.front()))
            applyNetwork(*network);
    } else if (kind == Selection::OneNode) {
        if (CNetworkNode* node = CNetworksTree::nodeOf(items.front()))
            applyNode(*node);
    } else if (kind == Selection::SeveralNodes) {
        applySeveralNodes(items);
    }
    m_bApplying = applyingBefore;
    // With a history the modified flag follows its steps; an edit that changed nothing is none.
    if (!m_pHistory)
        m_Doc.SetModifiedFlag();
}

// The member hides the free function of the same name, so the call below needs the leading "::".
void CNetworksBar::applyEdit(QUndoCommand* step)
{
    ::applyEdit(m_pHistory, step);
}

void CNetworksBar::applyNetwork(CNetwork& network)
{
    const std::string name = toModel(m_strNetworkName);
    if (name != network.name()) // the tree and title follow
        applyEdit(new CRenameNetworkStep(target(), network, name));
    // Written directly to the document on each apply, with or without a rename, and not as a step.
    m_Doc.SetNetworkSettings(network, m_Settings);
}

// Compares each field with the node and makes a separate step for each one that differs, so an
// unchanged field adds nothing to the history.
void CNetworksBar::applyNode(CNetworkNode& node)
{
    const QString typedName = m_pNodeName->text();
    // The name is checked again because a change of serial number, type or aggregation also leads
    // here while the name edit may hold unchecked text. If it is empty or taken, the last accepted
    // name is used.
    if (!typedName.isEmpty() && node.network() && node.network()->IsNodeNameUnique(&node, toModel(typedName)))
        m_strNodeName = typedName;
    const std::string name = toModel(m_strNodeName);
    if (!name.empty() && name != node.name())
        applyEdit(new CRenameNodeStep(target(), node, name));
    const auto value = [&](CNodeValueStep::Field field, int newValue) {
        applyEdit(new CNodeValueStep(target(), field, {&node}, newValue));
    };
    // Compares in the form the node stores, not the one the field shows.
    if (const int serialNumber = storedSerialNumber(m_nSerialNumber); serialNumber != node.serialNumber())
        value(CNodeValueStep::Field::SerialNumber, serialNumber);
    if (QTreeWidgetItem* item = itemOf(node))
        item->setText(0, fromModel(node.name()));

    // One node is either on or off, so a partial state left by clicking through the box counts as
    // off and is shown that way.
    const bool flag = m_pAggregation->checkState() == Qt::Checked;
    m_pAggregation->setCheckState(flag ? Qt::Checked : Qt::Unchecked);
    if (flag != node.aggregation())
        value(CNodeValueStep::Field::Aggregation, flag ? 1 : 0);
    // The empty entry stands for "mixed" and is never written as a type.
    const int type = m_pBuildingType->currentIndex();
    // Index -1, no row at all, is refused along with the blank row.
    if (type >= 0 && type < kEmptyBuildingType && type != node.buildingType())
        value(CNodeValueStep::Field::BuildingType, type);
}

// Writes only the fields flagged as touched, because the others show a mixed state and hold no
// value to apply.
void CNetworksBar::applySeveralNodes(const QList<QTreeWidgetItem*>& items)
{
    std::vector<CNetworkNode*> nodes;
    for (QTreeWidgetItem* item : items)
        if (CNetworkNode* node = CNetworksTree::nodeOf(item))
            nodes.push_back(node);
    if (m_bAggregationChanged) {
        // The indeterminate state writes false, as the cleared box does.
        const bool flag = m_pAggregation->checkState() == Qt::Checked;
        // One step covers all the nodes, but only if at least one differs. With aggregation on for
        // A and off for B, ticking the box makes a step setting both to 1; if both were on
        // already, no step is made.
        if (std::any_of(nodes.begin(), nodes.end(),
                        [flag](const CNetworkNode* n) { return n->aggregation() != flag; }))
            applyEdit(new CNodeValueStep(target(), CNodeValueStep::Field::Aggregation, nodes, flag ? 1 : 0));
        // Cleared after writing, so a later change of type to the same selection doesn't write the
        // aggregation again.
        m_bAggregationChanged = false;
    }
    if (m_bTypeChanged) {
        const int type = m_pBuildingType->currentIndex();
        if (type >= 0 && type < kEmptyBuildingType
            && std::any_of(nodes.begin(), nodes.end(),
                           [type](const CNetworkNode* n) { return n->buildingType() != type; }))
            applyEdit(new CNodeValueStep(target(), CNodeValueStep::Field::BuildingType, nodes, type));
        m_bTypeChanged = false;
    }
}

// Sorts the selection into single nodes, networks to empty and networks to remove, then applies it
// all as one undo step. The root is neither node nor network and is passed over.
void CNetworksBar::DeleteSelection()
{
    std::vector<CNetworkNode*> nodes;
    std::vector<CNetwork*> networks;
    const QList<QTreeWidgetItem*> items = m_pTree->selectedItems();
    for (QTreeWidgetItem* item : items) {
        if (CNetworkNode* node = CNetworksTree::nodeOf(item)) {
            // A node goes with its network when that is selected too.
            if (!item->parent() || !item->parent()->isSelected())
                nodes.push_back(node);
        } else if (CNetwork* network = CNetworksTree::networkOf(item)) {
            networks.push_back(network);
        }
    }
    // The last network in the tree stays; when it is on the map it loses its nodes instead.
    // Deleting other networks never makes a network last, so this is known beforehand.
    std::vector<CNetwork*> emptied;
    std::vector<CNetwork*> removed;
    for (CNetwork* network : networks) {
        QTreeWidgetItem* item = itemOf(*network);
        const bool lastInTree =
            item && item->parent() && item->parent()->indexOfChild(item) == item->parent()->childCount() - 1;
        if (!lastInTree)
            removed.push_back(network);
        else if (network == m_Doc.existingCurrentNetwork() && network->nodeCount() > 0)
            emptied.push_back(network);
    }
    // The single nodes count as one part together, each network as one. Three nodes and one
    // removable network give 1 + 0 + 1 = 2, which calls for an enclosing step.
    const size_t parts = (nodes.empty() ? 0 : 1) + emptied.size() + removed.size();
    if (parts > 0) {
        // Steps built with this parent belong to it and run with it, so only the parent is
        // applied. With a single part the parent is null and that part is applied alone.
        QUndoCommand* step = parts > 1 ? new QUndoCommand(stepText("EDIT_STEP_DELETE_SELECTION")) : nullptr;
        QUndoCommand* part = nullptr;
        if (!nodes.empty())
            part = new CDeleteNodesStep(target(), nodes, step);
        for (CNetwork* network : emptied) {
            std::vector<CNetworkNode*> all;
            for (const auto& node : network->nodes())
                if (node)
                    all.push_back(node.get());
            part = new CDeleteNodesStep(target(), all, step);
        }
        // The pane passes itself as the CNetworkOrder, since the order of the networks is that of
        // its tree items.
        for (CNetwork* network : removed)
            part = new CDeleteNetworkStep(target(), *this, *network, step);
        // Items vanish one after another here. The guard keeps the selection handler from reacting
        // to each halfway state; the code below settles the selection once at the end.
        withSelectionGuard([&] { applyEdit(step ? step : part); });
    }
    // The tree moves on to a neighbouring item; the selection rules then run for it.
    if (m_pTree->selectedItems().isEmpty()) {
        if (QTreeWidgetItem* next = m_pTree->currentItem())
            m_pTree->setCurrentItem(next, 0, QItemSelectionModel::ClearAndSelect);
        else
            enableGroups(false, false);
    }
}

// Passes each kind of change to its handler. The network is dereferenced for every handled kind
// except a change of current network, where it may be null, and the deletion of all contents. A
// removed node is taken from the change itself and not looked up by its index.
void CNetworksBar::documentChanged(const DocumentChange& change)
{
    if (change.isNodeField()) {
        nodeChanged(*change.network, change.index);
        return;
    }
    switch (change.kind) {
    case DocumentChangeKind::NodeAdded:
        nodeAdded(*change.network, change.index);
        break;
    case DocumentChangeKind::NodeRemoved:
        nodeRemoving(*change.network, change.index, *change.node);
        break;
    case DocumentChangeKind::NetworkRenamed:
        networkRenamed(*change.network, change.oldName);
        break;
    case DocumentChangeKind::NetworkRemoved:
        networkRemoving(*change.network);
        break;
    case DocumentChangeKind::NetworkAdded:
        networkAdded(*change.network);
        break;
    case DocumentChangeKind::CurrentNetwork:
        currentNetworkChanged(change.network);
        break;
    case DocumentChangeKind::ContentsDeleted:
        contentsDeleting();
        break;
    default:
        break;
    }
}

void CNetworksBar::nodeAdded(CNetwork& network, int index)
{
    // Every node placed, imported or loaded through the document shows up in the tree.
    if (CNetworkNode* node = network.node(index))
        AddNodeItem(*node);
}

// Ignores an index without a node and a node without an item. The fields are reloaded only if the
// node is selected, and RefreshFields then reads the tree's current item.
void CNetworksBar::nodeChanged(CNetwork& network, int index)
{
    CNetworkNode* node = network.node(index);
    QTreeWidgetItem* item = node ? itemOf(*node) : nullptr;
    if (!item)
        return;
    item->setText(0, fromModel(node->name()));
    // An undone or repeated step: the fields show the node's values again.
    if (!m_bApplying && item->isSelected())
        RefreshFields();
}

void CNetworksBar::nodeRemoving(CNetwork&, int, CNetworkNode& node)
{
    DeleteNodeItem(node);
}

void CNetworksBar::networkRenamed(CNetwork& network, const char*)
{
    if (QTreeWidgetItem* item = itemOf(network))
        item->setText(0, fromModel(network.name()));
    if (&network == m_pSelectedNetwork) {
        m_strTitle = fromModel(network.name());
        m_pTitle->setText(m_strTitle);
        // During the pane's own edit the field already holds the typed name; setting it again
        // would move the cursor to the end in the middle of typing.
        if (!m_bApplying) {
            m_strNetworkName = m_strTitle;
            m_pNetworkName->setText(m_strNetworkName);
        }
    }
}

void CNetworksBar::networkRemoving(CNetwork& network)
{
    // The item is looked up before its map entry is erased; the other way round, itemOf would give
    // null and the item would stay in the tree.
    delete itemOf(network); // with its node items
    forgetNetworkItems(network);
    // Avoids a dangling pointer, and makes showNetworkSelection load the next network's fields
    // even if it is created at the same address.
    if (m_pSelectedNetwork == &network)
        m_pSelectedNetwork = nullptr;
}

// A network can arrive with nodes already in it, so they get their items here. Both calls skip
// what already has an item, so a node reported twice appears once.
void CNetworksBar::networkAdded(CNetwork& network)
{
    AddNetworkItem(network);
    for (const auto& node : network.nodes())
        if (node)
            AddNodeItem(*node);
}

void CNetworksBar::currentNetworkChanged(CNetwork* network)
{
    // A network made current by an edit step (not by selecting it here) is selected here, so
    // that the map shows its nodes.
    QTreeWidgetItem* item = network ? itemOf(*network) : nullptr;
    if (!item || network == m_pSelectedNetwork)
        return;
    // showNetworkSelection sets the document's current network before it updates
    // m_pSelectedNetwork. If that call reports back here, the item is already current and
    // selected, and this return keeps the selection from starting over.
    if (m_pTree->currentItem() == item && item->isSelected())
        return;
    withSelectionGuard([&] { m_pTree->setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect); });
    item->setExpanded(true);
    selectionRules(item, false);
}

// Needs the networks and their nodes still present in the document, as it walks them to drop their
// items. networkRemoving changes only the pane, so the loop over the document's map stays valid.
void CNetworksBar::contentsDeleting()
{
    if (m_Doc.networks())
        for (const auto& [name, network] : *m_Doc.networks())
            networkRemoving(*network);
    m_pSelectedNetwork = nullptr;
    // Nothing of the old project stays on show: the title and the fields start empty.
    m_strTitle.clear();
    m_pTitle->setText(uiText(IDS_STATIC_NETWORK));
    m_strNetworkName.clear();
    m_strNodeName.clear();
    m_nSerialNumber = 0;
    showFields();
    // showFields has just written the number 0 as text, so the edit is emptied after it, not
    // before.
    m_pSerial->clear();
    m_pBuildingType->setCurrentIndex(kEmptyBuildingType);
    m_pAggregation->setCheckState(Qt::Unchecked);
    enableGroups(false, false);
}
