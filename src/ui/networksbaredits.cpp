// The configuration pane's field edits, ApplyFields, the Delete command and the tree's
// answers to model changes.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include "model/veloradoc.h"
#include "strings/stringids.h"
#include "ui/balloontip.h"
#include "ui/gridview.h"
#include "ui/mapmarkercalls.h"
#include "ui/networksbar.h"
#include "ui/networkstree.h"
#include "ui/tristatecheckbox.h"
#include "ui/modeltext.h"
#include "ui/uitext.h"

namespace {

// Puts the two limits into the localized text, low first. Each pass replaces the first "%lld"
// still present, four characters long, so the second pass finds the next one: "%lld to %lld" with
// 1 and 9 becomes "1 to 9". A text with fewer placeholders drops the values left over.
QString errorMinMaxText(long long low, long long high)
{
    QString text = uiText(IDS_ERRORMINMAX);
    for (long long value : {low, high})
        if (const qsizetype at = text.indexOf(QLatin1String("%lld")); at >= 0)
            text.replace(at, 4, QString::number(value));
    return text;
}

} // namespace

// Only shows the balloon and moves the focus; the caller puts the last accepted value back into
// the field.
void CNetworksBar::rejectEdit(QLineEdit* edit, const QString& title, const QString& text)
{
    m_pBalloon->showAt(edit, title, text);
    edit->setFocus();
}

void CNetworksBar::onNetworkNameEdited(const QString& text)
{
    // An emptied field is no error: the user may be about to type another name, and
    // m_strNetworkName keeps the last accepted one meanwhile.
    if (text.isEmpty())
        return;
    CNetwork* network = m_pSelectedNetwork;
    if (!isNetworkNameFree(m_Doc.networks(), network, toModel(text))) {
        rejectEdit(m_pNetworkName, uiText(IDS_INPUTERROR), uiText(IDS_NETWORLUNIQUE));
        // m_strNetworkName changes only after a name has passed its check, so it still holds the
        // text to return to.
        m_pNetworkName->setText(m_strNetworkName);
        return;
    }
    ApplyFields();
}

void CNetworksBar::onNodeNameFinished()
{
    const QString text = m_pNodeName->text();
    const QList<QTreeWidgetItem*> items = m_pTree->selectedItems();
    // The name belongs to one node, so anything but a single selected node with a network ends
    // here. The network is needed for the uniqueness check.
    CNetworkNode* node = items.size() == 1 ? CNetworksTree::nodeOf(items.front()) : nullptr;
    if (text.isEmpty() || !node || !node->m_pNetwork)
        return;
    if (!node->m_pNetwork->IsNodeNameUnique(node, toModel(text))) {
        rejectEdit(m_pNodeName, QStringLiteral("Data Error"), QStringLiteral("Node name must be unique"));
        // The rejected text is replaced by the last accepted name and ApplyFields is skipped, so
        // the node keeps its name.
        m_pNodeName->setText(m_strNodeName);
        return;
    }
    ApplyFields();
}

void CNetworksBar::onSerialEdited(const QString& text)
{
    if (text.isEmpty())
        return;
    const SerialNumberInput input = parseSerialNumber(text.toStdString());
    if (input.check == SerialNumberCheck::ForbiddenCharacter)
        rejectEdit(m_pSerial, uiText(IDS_INVALIDCHAR), uiText(IDS_NUMBERSONLY));
    else if (input.check == SerialNumberCheck::OutOfRange)
        rejectEdit(m_pSerial, uiText(IDS_INPUTERROR),
                   errorMinMaxText(kSerialNumberMin, kSerialNumberMax));
    // The two refusals above differ only in their message; whatever is not Accepted restores the
    // last good number and leaves the model alone.
    if (input.check != SerialNumberCheck::Accepted) {
        m_pSerial->setText(QString::number(m_nSerialNumber));
        return;
    }
    ApplyFields();
}

void CNetworksBar::onBuildingTypeChosen(int)
{
    // With several nodes selected, the type is written only after the user has chosen one. Without
    // this mark, applying some other field would give all selected nodes the type the box happens
    // to show. A single node needs no mark, as applyNode writes the type on each call.
    if (selectionKind() == Selection::SeveralNodes)
        m_bTypeChanged = true;
    ApplyFields();
}

void CNetworksBar::onAggregationClicked()
{
    // The same mark for the aggregation box: it lets applySeveralNodes tell a click from a box
    // that merely shows the state of the selection.
    if (selectionKind() == Selection::SeveralNodes)
        m_bAggregationChanged = true;
    ApplyFields();
}

// The common path of the field edits into the model: first the fields are read into the members,
// then the settings are checked, then the values go to whatever the tree has selected. Callers
// that check one field beforehand do so to tell the user; the name and number checks here are
// silent.
void CNetworksBar::ApplyFields()
{
    // Reading the fields: an edit's text counts only once it passed its own check, so a
    // half-typed or empty text leaves the last accepted value in place.
    const QString networkName = m_pNetworkName->text();
    if (!networkName.isEmpty() && isNetworkNameFree(m_Doc.networks(), m_pSelectedNetwork, toModel(networkName)))
        m_strNetworkName = networkName;
    const SerialNumberInput serial = parseSerialNumber(m_pSerial->text().toStdString());
    if (serial.check == SerialNumberCheck::Accepted)
        m_nSerialNumber = serial.value;
    // This check comes before any write to the model, so counts outside their range stop the whole
    // step, including a valid name or serial number entered along with them. Those stay in the
    // members for the next call.
    if (const auto violation = checkAggregationCounts(m_Settings)) {
        QMessageBox::warning(this, uiText(IDS_INPUTERROR), errorMinMaxText(violation->low, violation->high));
        return;
    }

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
    m_Doc.SetModifiedFlag();
}

void CNetworksBar::applyNetwork(CNetwork& network)
{
    m_Doc.RenameNetwork(network, toModel(m_strNetworkName)); // the tree and title follow
    applyNetworkSettings(m_Settings, network);
}

void CNetworksBar::applyNode(CNetworkNode& node)
{
    // A negative index means there is no marker for this node; the model is still updated and only
    // the map calls are left out.
    const int marker = markerIndex(node);
    const QString typedName = m_pNodeName->text();
    // A typed name that is empty or already taken in this network is passed over, and
    // m_strNodeName keeps the last accepted name, which is then written below.
    if (!typedName.isEmpty() && node.m_pNetwork && node.m_pNetwork->IsNodeNameUnique(&node, toModel(typedName)))
        m_strNodeName = typedName;
    const std::string name = toModel(m_strNodeName);
    // Comparing with the stored name avoids a map call when another field was the one edited.
    if (!name.empty() && name != node.m_strName) {
        node.m_strName = name;
        if (m_pMap && marker >= 0)
            m_pMap->setRFNodeTitle(marker, name);
    }
    node.m_nSerialNumber = storedSerialNumber(m_nSerialNumber);
    if (auto* item = static_cast<QTreeWidgetItem*>(node.m_hTreeItem))
        item->setText(0, fromModel(node.m_strName));

    const bool flag = m_pAggregation->checkState() == Qt::Checked;
    // A single node cannot be "mixed", so the box is set to exactly what gets stored: the
    // indeterminate state becomes unchecked here, matching the false written below.
    m_pAggregation->setCheckState(flag ? Qt::Checked : Qt::Unchecked);
    if (flag != node.m_bAggregation) {
        node.m_bAggregation = flag;
        if (m_pMap && marker >= 0)
            m_pMap->setAggregationStatus(marker, flag);
    }
    // The empty entry stands for "mixed" and is never written as a type.
    if (m_pBuildingType->currentIndex() >= 0 && m_pBuildingType->currentIndex() < kEmptyBuildingType)
        node.m_nBuildingType = m_pBuildingType->currentIndex();
}

void CNetworksBar::applySeveralNodes(const QList<QTreeWidgetItem*>& items)
{
    // Nodes with differing flags keep them unless the box was clicked.
    if (m_bAggregationChanged) {
        // The indeterminate state writes false, as the cleared box does.
        const bool flag = m_pAggregation->checkState() == Qt::Checked;
        // Nodes that already hold the value are skipped, so the map is called only for real
        // changes. With flags true, false, true and the box checked, only the second node is
        // written.
        for (QTreeWidgetItem* item : items)
            if (CNetworkNode* node = CNetworksTree::nodeOf(item); node && node->m_bAggregation != flag) {
                node->m_bAggregation = flag;
                const int marker = markerIndex(*node);
                if (m_pMap && marker >= 0)
                    m_pMap->setAggregationStatus(marker, flag);
            }
        // Cleared once written, so a later apply does not force the value on another selection.
        m_bAggregationChanged = false;
    }
    if (m_bTypeChanged) {
        const int type = m_pBuildingType->currentIndex();
        // No entry (-1) and the "mixed" entry both write nothing, yet the mark below is still
        // cleared, since that choice has been dealt with.
        if (type >= 0 && type < kEmptyBuildingType)
            for (QTreeWidgetItem* item : items)
                if (CNetworkNode* node = CNetworksTree::nodeOf(item))
                    node->m_nBuildingType = type;
        m_bTypeChanged = false;
    }
}

void CNetworksBar::DeleteSelection()
{
    // The model pointers are collected before anything is deleted, because deleting destroys tree
    // items and would leave `items` pointing at freed ones.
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
    // Nodes go first and networks after them. With network A, its node a1 and node b1 of an
    // unselected network B selected, `nodes` holds only b1 and `networks` only A, so a1 is not
    // touched after A has taken it along.
    withSelectionGuard([&] {
        for (CNetworkNode* node : nodes)
            deleteNode(*node);
        for (CNetwork* network : networks)
            deleteNetwork(*network);
    });
    // The tree moves on to a neighbouring item; the selection rules then run for it.
    if (m_pTree->selectedItems().isEmpty()) {
        // With no current item left there is nothing to move on to, so the field groups are
        // switched off.
        if (QTreeWidgetItem* next = m_pTree->currentItem())
            m_pTree->setCurrentItem(next, 0, QItemSelectionModel::ClearAndSelect);
        else
            enableGroups(false, false);
    }
}

void CNetworksBar::deleteNode(CNetworkNode& node)
{
    CNetwork* network = node.m_pNetwork;
    if (!network)
        return;
    // The marker is found and removed before the node leaves the network; `node` is not used after
    // RemoveNode.
    const int marker = markerIndex(node);
    if (m_pMap && marker >= 0)
        m_pMap->removeMarker(marker);
    // RemoveNode wants an index, so the node is searched for by address. The loop must end after
    // the removal, as the indices have changed and the reference may no longer be valid.
    for (int i = 0; i < network->nodeCount(); ++i)
        if (network->node(i) == &node) {
            m_Doc.RemoveNode(*network, i); // the tree item goes in nodeRemoving
            break;
        }
}

void CNetworksBar::deleteNetwork(CNetwork& network)
{
    auto* item = static_cast<QTreeWidgetItem*>(network.m_hTreeItem);
    const bool current = &network == m_Doc.existingCurrentNetwork();
    const bool lastInTree = item && item->parent()
        && item->parent()->indexOfChild(item) == item->parent()->childCount() - 1;
    if (lastInTree) {
        // The last network stays; if it is on the map it is emptied instead.
        if (!current)
            return;
        // One call clears the map, so the nodes removed below need no marker handling of their
        // own.
        if (m_pMap)
            m_pMap->deleteAllMarkers();
        // Taking index 0 until none is left needs no index correction as the rest move up. Going
        // through the document also takes each tree item away in nodeRemoving.
        while (network.nodeCount() > 0)
            m_Doc.RemoveNode(network, 0);
        m_Doc.SetModifiedFlag();
        return;
    }
    // Deleting a network other than the current one leaves the markers on the map as they are.
    if (current && m_pMap)
        m_pMap->deleteAllMarkers();
    m_Doc.RemoveNetwork(network); // tree items and selectedNetwork go in networkRemoving
}

void CNetworksBar::nodeAdded(CNetwork& network, int index)
{
    // Every node placed, imported or loaded through the document shows up in the tree.
    if (CNetworkNode* node = network.node(index))
        AddNodeItem(*node);
}

void CNetworksBar::nodeRemoving(CNetwork&, int, CNetworkNode& node)
{
    DeleteNodeItem(node);
}

// Reached through the document's rename, so the tree shows the new name whoever asked for it. The
// title follows only when the renamed network is the selected one.
void CNetworksBar::networkRenamed(CNetwork& network, const char*)
{
    if (auto* item = static_cast<QTreeWidgetItem*>(network.m_hTreeItem))
        item->setText(0, fromModel(network.m_strName));
    if (&network == m_pSelectedNetwork) {
        m_strTitle = fromModel(network.m_strName);
        m_pTitle->setText(m_strTitle);
    }
}

void CNetworksBar::networkRemoving(CNetwork& network)
{
    // Node items are children of the network's item and are destroyed with it. Clearing the nodes'
    // pointers first keeps a later use of m_hTreeItem from reaching a freed item.
    for (const auto& node : network.m_Nodes)
        if (node)
            node->m_hTreeItem = nullptr;
    delete static_cast<QTreeWidgetItem*>(network.m_hTreeItem); // with its node items
    // With the pointer cleared, a second call for the same network deletes null, which does
    // nothing.
    network.m_hTreeItem = nullptr;
    if (m_pSelectedNetwork == &network)
        m_pSelectedNetwork = nullptr;
}

void CNetworksBar::contentsDeleting()
{
    // Drops the tree items network by network without changing the document's own list, so looping
    // over that list is allowed here.
    if (m_Doc.networks())
        for (const auto& [name, network] : *m_Doc.networks())
            networkRemoving(*network);
    m_pSelectedNetwork = nullptr;
    enableGroups(false, false);
}
