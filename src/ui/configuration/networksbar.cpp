/*
 * Builds the pane that shows the document's networks and nodes as a tree above the fields of the
 * selected item, and keeps the two in step. Two maps lead from a model object to its tree item;
 * whatever adds or deletes an item must update them too. A selection made in the tree passes
 * through onSelectionChanged to selectionRules, which picks the node or network display or
 * disables both groups. Node values go first into members holding the last accepted values, then
 * into the edits. Code that selects under withSelectionGuard silences the signal handler and calls
 * selectionRules itself where the fields must follow.
 */
#include "ui/configuration/networksbar.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>
#include <algorithm>

#include "map/mapmarkercalls.h"
#include "model/buildingtype.h"
#include "model/veloradoc.h"
#include "strings/stringids.h"
#include "ui/app/modeltext.h"
#include "ui/app/uitext.h"
#include "ui/configuration/networkstree.h"
#include "ui/metadata/gridview.h"
#include "ui/metadata/metadataview.h"
#include "ui/widgets/accessiblename.h"
#include "ui/widgets/balloontip.h"
#include "ui/widgets/editcontextmenu.h"
#include "ui/widgets/panetooltip.h"
#include "ui/widgets/tristatecheckbox.h"

namespace {

QLineEdit* newEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    installEditContextMenu(edit);
    return edit;
}

} // namespace

// Members are initialised in the order of their declaration in the class, where each group box
// stands before the labels and edits built on it. Moving a group below its children there would
// hand them an uninitialised parent.
CNetworksBar::CNetworksBar(CVeloraDoc& doc, QWidget* parent)
    : QWidget(parent), m_Doc(doc), m_pTitle(new QLabel(this)), m_pTree(new CNetworksTree(this)),
      m_pNetworkGroup(new QGroupBox(this)), m_pNetworkLabel(new QLabel(m_pNetworkGroup)),
      m_pNetworkName(newEdit(m_pNetworkGroup, "networkName")), m_pNodeGroup(new QGroupBox(this)),
      m_pNodeNameLabel(new QLabel(m_pNodeGroup)), m_pNodeName(newEdit(m_pNodeGroup, "nodeName")),
      m_pSerialLabel(new QLabel(m_pNodeGroup)), m_pSerial(newEdit(m_pNodeGroup, "serialNumber")),
      m_pTypeLabel(new QLabel(m_pNodeGroup)), m_pBuildingType(new QComboBox(m_pNodeGroup)),
      m_pAggregation(new CTriStateCheckBox(m_pNodeGroup)), m_pBalloon(new CBalloonTip(this))
{
    buildLayout();
    m_Doc.addObserver(this);
    connect(m_pTree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CNetworksBar::onSelectionChanged);
    connect(m_pTree, &CNetworksTree::deleteRequested, this, &CNetworksBar::DeleteSelection);
    // textEdited fires for typing but not for setText, so the handlers can put an old value back
    // without calling themselves again.
    connect(m_pNetworkName, &QLineEdit::textEdited, this, &CNetworksBar::onNetworkNameEdited);
    // Leaving the network name or serial number edit shows the last accepted value again.
    connect(m_pNetworkName, &QLineEdit::editingFinished, this,
            [this] { m_pNetworkName->setText(m_strNetworkName); });
    connect(m_pNodeName, &QLineEdit::editingFinished, this, &CNetworksBar::onNodeNameFinished);
    connect(m_pSerial, &QLineEdit::textEdited, this, &CNetworksBar::onSerialEdited);
    connect(m_pSerial, &QLineEdit::editingFinished, this,
            [this] { m_pSerial->setText(QString::number(m_nSerialNumber)); });
    // activated and clicked come from the user alone. Filling the combo box or setting the check
    // state from a node's data therefore applies no edit.
    connect(m_pBuildingType, &QComboBox::activated, this, &CNetworksBar::onBuildingTypeChosen);
    connect(m_pAggregation, &QCheckBox::clicked, this, &CNetworksBar::onAggregationClicked);
}

CNetworksBar::~CNetworksBar()
{
    // The pane registers itself in the constructor, so it has to sign off before it goes, or the
    // document would notify a destroyed object. The document must outlive the pane for this call.
    m_Doc.removeObserver(this);
}

void CNetworksBar::buildLayout()
{
    m_pTitle->setObjectName(QStringLiteral("title"));
    m_pTitle->setTextFormat(Qt::PlainText); // a network or node name, not markup
    m_pBuildingType->setObjectName(QStringLiteral("buildingType"));
    m_pAggregation->setObjectName(QStringLiteral("aggregation"));
    m_pAggregation->setTristate(true);
    QFont titleFont = m_pTitle->font();
    titleFont.setBold(true);
    m_pTitle->setFont(titleFont);

    auto* networkForm = new QFormLayout(m_pNetworkGroup);
    networkForm->addRow(m_pNetworkLabel, m_pNetworkName);
    auto* nodeForm = new QFormLayout(m_pNodeGroup);
    nodeForm->addRow(m_pNodeNameLabel, m_pNodeName);
    nodeForm->addRow(m_pSerialLabel, m_pSerial);
    nodeForm->addRow(m_pTypeLabel, m_pBuildingType);
    nodeForm->addRow(m_pAggregation);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTitle);
    // With stretch 1 against 0 for the other widgets, the tree takes the spare height.
    layout->addWidget(m_pTree, 1);
    layout->addWidget(m_pNetworkGroup);
    layout->addWidget(m_pNodeGroup);
    enableGroups(false, false);
}

// Either pointer may be null: the selection code tests each one before use and then skips that
// view.
void CNetworksBar::setMetadataViews(CMetaDataView* view, CGridView* grid)
{
    m_pMetaDataView = view;
    m_pGridView = grid;
}

void CNetworksBar::OnInitialUpdate()
{
    // AddNetworkItem also calls this, so the root exists even if a network arrives before the pane
    // was initialised explicitly.
    if (m_bInitialised)
        return;
    m_bInitialised = true;
    m_pRoot = new QTreeWidgetItem(m_pTree);
    m_Settings.frequencyBand = 1;
    fillBuildingTypes();
    // The list was empty before the fill, so fillBuildingTypes restored index -1; this picks the
    // first real entry.
    m_pBuildingType->setCurrentIndex(0);
    // Without the guard, selecting the root would run the selection rules and pull the keyboard
    // focus to the tree at start-up.
    withSelectionGuard([this] { m_pTree->setCurrentItem(m_pRoot); });
    ApplyLanguage();
}

// Refills the list in the current language. A row number doubles as the building type's value, so
// kBuildingTypes must stay in value order and the blank row must stay last.
void CNetworksBar::fillBuildingTypes()
{
    // clear() loses the current row, so it is remembered here and set again after the fill.
    const int selected = m_pBuildingType->currentIndex();
    m_pBuildingType->clear();
    for (const BuildingTypeInfo& type : kBuildingTypes)
        m_pBuildingType->addItem(uiTextByName(type.labelId));
    // Shown blank when no node or nodes of differing types are selected; a screen reader says why.
    m_pBuildingType->addItem(QString());
    m_pBuildingType->setItemData(kEmptyBuildingType, uiTextByName("IDS_WALL_NONE_SHOWN"),
                                 Qt::AccessibleTextRole);
    m_pBuildingType->setCurrentIndex(selected);
}

void CNetworksBar::ApplyLanguage()
{
    // A selected network's name outranks the generic caption, so a change of language leaves it
    // standing.
    m_pTitle->setText(m_strTitle.isEmpty() ? uiText(IDS_STATIC_NETWORK) : m_strTitle);
    m_pNetworkGroup->setTitle(uiText(IDS_STATIC_NETWORK));
    m_pNodeGroup->setTitle(uiText(IDS_STATIC_NODE));
    m_pNetworkLabel->setText(uiText(IDS_TEXTNETORK));
    m_pNodeNameLabel->setText(uiText(IDS_TEXTNODENAME));
    m_pSerialLabel->setText(uiText(IDS_TEXTSERIENNUMMER));
    m_pTypeLabel->setText(uiText(IDS_TEXTTYPE));
    m_pAggregation->setText(uiText(IDS_CHECKAGG));
    if (m_pRoot)
        m_pRoot->setText(0, uiText(IDS_NETWORKS));
    fillBuildingTypes();
    setPaneToolTip(m_pTree, uiText(IDS_TTIP_TREE_NET));
    setPaneToolTip(m_pBuildingType, uiText(IDS_TTIP_COMBOTYPE_NET));
    setPaneToolTip(m_pAggregation, uiText(IDS_TTIP_AGG_NET));
    setPaneToolTip(m_pNetworkName, uiText(IDS_TTIP_NETWORKNAME_NET));
    setPaneToolTip(m_pNodeName, uiText(IDS_TTIP_NODENAME_NET));
    setPaneToolTip(m_pSerial, uiText(IDS_TTIP_SERIAL_NET));
    m_pTree->setAccessibleName(uiText(IDS_NETWORKS));
    m_pNetworkName->setAccessibleName(labelName(uiText(IDS_STATIC_NETWORK)) + QStringLiteral(": ")
                                      + labelName(uiText(IDS_TEXTNETORK)));
    nameAfterLabel(m_pNodeName, uiText(IDS_TEXTNODENAME));
    nameAfterLabel(m_pSerial, uiText(IDS_TEXTSERIENNUMMER));
    nameAfterLabel(m_pBuildingType, uiText(IDS_TEXTTYPE));
}

QTreeWidgetItem* CNetworksBar::itemOf(const CNetwork& network) const
{
    const auto found = m_NetworkItems.find(&network);
    return found == m_NetworkItems.end() ? nullptr : found->second;
}

QTreeWidgetItem* CNetworksBar::itemOf(const CNetworkNode& node) const
{
    const auto found = m_NodeItems.find(&node);
    return found == m_NodeItems.end() ? nullptr : found->second;
}

// Does nothing for a network that already has an item. A new item goes to the end of the root's
// children; placeNetwork moves it when it belongs elsewhere.
void CNetworksBar::AddNetworkItem(CNetwork& network)
{
    if (itemOf(network))
        return;
    OnInitialUpdate();
    auto* item = new QTreeWidgetItem(m_pRoot, QStringList(fromModel(network.name())));
    CNetworksTree::setItemData(item, &network);
    m_NetworkItems[&network] = item;
}

// Does nothing for a node that has an item or belongs to no network. The network's item is made
// first because the node's item is inserted under it.
void CNetworksBar::AddNodeItem(CNetworkNode& node)
{
    if (itemOf(node) || !node.network())
        return;
    AddNetworkItem(*node.network());
    // In node order: a node put back between others gets its item back between theirs.
    int position = 0;
    // Counts the earlier siblings that already have items. With nodes A, B, C and items for A and
    // C, adding B counts A, stops at B and inserts at 1, between the two. A node not in the list
    // would go to the end.
    for (const auto& other : node.network()->nodes()) {
        if (other.get() == &node)
            break;
        if (other && itemOf(*other))
            ++position;
    }
    auto* item = new QTreeWidgetItem(QStringList(fromModel(node.name())));
    itemOf(*node.network())->insertChild(position, item);
    CNetworksTree::setItemData(item, &node);
    m_NodeItems[&node] = item;
}

void CNetworksBar::ExpandNetworkItem(CNetwork& network)
{
    AddNetworkItem(network);
    m_pRoot->setExpanded(true);
    itemOf(network)->setExpanded(true);
}

// The item's destructor takes it out of the tree. The map entry has to go as well, or itemOf would
// later return a deleted item.
void CNetworksBar::DeleteNodeItem(CNetworkNode& node)
{
    delete itemOf(node);
    m_NodeItems.erase(&node);
}

// Finds the map entries through network.nodes(), so it must run while the network still holds its
// nodes. The items themselves are not touched.
void CNetworksBar::forgetNetworkItems(CNetwork& network)
{
    for (const auto& node : network.nodes())
        if (node)
            m_NodeItems.erase(node.get());
    m_NetworkItems.erase(&network);
}

int CNetworksBar::networkPosition(const CNetwork& network) const
{
    QTreeWidgetItem* item = itemOf(network);
    return item && item->parent() ? item->parent()->indexOfChild(item) : -1;
}

// Prefers the following network and falls back to the previous one. With networks at 0, 1 and 2,
// the neighbour of 0 is 1 and that of 2 is also 1; a lone network has none.
CNetwork* CNetworksBar::neighbourNetwork(const CNetwork& network) const
{
    QTreeWidgetItem* item = itemOf(network);
    if (!item || !item->parent())
        return nullptr;
    QTreeWidgetItem* parent = item->parent();
    const int position = parent->indexOfChild(item);
    QTreeWidgetItem* next = parent->child(position + 1);
    if (!next && position > 0)
        next = parent->child(position - 1);
    return next ? CNetworksTree::networkOf(next) : nullptr;
}

// A negative position, such as the -1 networkPosition gives for a network with no item, is
// ignored.
void CNetworksBar::placeNetwork(CNetwork& network, int position)
{
    QTreeWidgetItem* item = itemOf(network);
    if (!item || !item->parent() || position < 0)
        return;
    QTreeWidgetItem* parent = item->parent();
    // The item is taken out before childCount is read, so the limit fits the shortened list.
    // Moving the first of three networks to position 5 leaves two children, and min(5, 2) puts it
    // at the end. takeChild does not delete the item, so the map entry stays valid.
    parent->takeChild(parent->indexOfChild(item));
    parent->insertChild(std::min(position, parent->childCount()), item);
}

// Selects without the guard, so onSelectionChanged fills the fields. If the item was already the
// only selected one no signal comes, and the title is still set below.
void CNetworksBar::SelectNetworkItem(CNetwork& network)
{
    AddNetworkItem(network);
    QTreeWidgetItem* item = itemOf(network);
    m_pTree->setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect);
    item->setExpanded(true);
    m_strTitle = fromModel(network.name());
    m_pTitle->setText(m_strTitle);
}

// Guards the selection and then runs the rules itself with byUser false, so a choice coming from
// the map does not animate the marker. AddNodeItem makes no item for a node without a network,
// hence the null check.
void CNetworksBar::SelectNodeItem(CNetworkNode& node)
{
    AddNodeItem(node);
    QTreeWidgetItem* item = itemOf(node);
    if (!item)
        return;
    withSelectionGuard([&] { m_pTree->setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect); });
    selectionRules(item, false);
}

void CNetworksBar::RefreshFields()
{
    if (QTreeWidgetItem* item = m_pTree->currentItem())
        selectionRules(item, false);
}

// Restores the earlier value instead of clearing the flag, so a guard nested in another, as when a
// deletion makes a different network current, does not lift the outer one.
void CNetworksBar::withSelectionGuard(const std::function<void()>& change)
{
    const bool before = m_bSelectingByCode;
    m_bSelectingByCode = true;
    change();
    m_bSelectingByCode = before;
}

CNetworksBar::Selection CNetworksBar::selectionKind() const
{
    const QList<QTreeWidgetItem*> items = m_pTree->selectedItems();
    // Has to come before all_of, which is true for an empty list and would report SeveralNodes.
    if (items.isEmpty())
        return Selection::None;
    const auto isNode = [](QTreeWidgetItem* i) { return CNetworksTree::kind(i) == CNetworksTree::NodeItem; };
    if (std::all_of(items.begin(), items.end(), isNode))
        return items.size() == 1 ? Selection::OneNode : Selection::SeveralNodes;
    if (items.size() == 1 && CNetworksTree::kind(items.front()) == CNetworksTree::NetworkItem)
        return Selection::OneNetwork;
    // The root, several networks, or networks mixed with nodes: no fields can be edited for these.
    return Selection::Other;
}

CNetworkNode* CNetworksBar::singleSelectedNode() const
{
    return selectionKind() == Selection::OneNode ? CNetworksTree::nodeOf(m_pTree->selectedItems().front())
                                                 : nullptr;
}

void CNetworksBar::onSelectionChanged(const QItemSelection& selected, const QItemSelection&)
{
    if (m_bSelectingByCode)
        return;
    if (m_pTree->selectedItems().isEmpty()) {
        enableGroups(false, false);
        return;
    }
    // The item whose state changed and is now selected: the current one if it is, else the first.
    QTreeWidgetItem* item = m_pTree->currentItem();
    // The current item can be unselected, for instance after a Ctrl+click that removed it from the
    // selection. If the change selected nothing new, the fields stay as they are.
    if (!item || !item->isSelected()) {
        if (selected.indexes().isEmpty())
            return;
        item = m_pTree->itemFromIndex(selected.indexes().front());
    }
    selectionRules(item, m_pTree->userSelecting());
}

// The item supplies the object to show, while the kind describes the whole selection; a display is
// chosen when the two agree. For several nodes, the item merely decides whose values are loaded
// before the mixed state covers them.
void CNetworksBar::selectionRules(QTreeWidgetItem* item, bool byUser)
{
    const Selection kind = selectionKind();
    // The root item is neither a node nor a network.
    if (CNetworkNode* node = CNetworksTree::nodeOf(item);
        node && (kind == Selection::OneNode || kind == Selection::SeveralNodes))
        showNodeSelection(*node, kind == Selection::SeveralNodes, byUser);
    else if (CNetwork* network = CNetworksTree::networkOf(item); network && kind == Selection::OneNetwork)
        showNetworkSelection(*network);
    else
        enableGroups(false, false);
    m_pTree->setFocus();
}

// Name and serial number go into members that showFields writes to the edits later; building type
// and aggregation go straight into their widgets.
void CNetworksBar::loadNodeFields(const CNetworkNode& node)
{
    m_strNodeName = fromModel(node.name());
    m_nSerialNumber = serialNumberFieldValue(node.serialNumber());
    // A type outside the known list shows the blank row. applyNode does not write that row, so the
    // stored value survives edits of other fields.
    m_pBuildingType->setCurrentIndex(buildingTypeInfo(node.buildingType()) ? node.buildingType()
                                                                           : kEmptyBuildingType);
    m_pAggregation->setCheckState(node.aggregation() ? Qt::Checked : Qt::Unchecked);
    if (node.network())
        m_strNetworkName = fromModel(node.network()->name());
}

void CNetworksBar::showFields()
{
    m_pNetworkName->setText(m_strNetworkName);
    m_pNodeName->setText(m_strNodeName);
    m_pSerial->setText(QString::number(m_nSerialNumber));
}

void CNetworksBar::showNodeSelection(CNetworkNode& node, bool several, bool byUser)
{
    loadNodeFields(node);
    // The marker moves only for a choice made by the user, and only if the node's network is the
    // one on the map; otherwise markerIndex gives -1.
    if (byUser && m_pMap) {
        const int index = markerIndex(node);
        if (index >= 0)
            m_pMap->animateMarker(index);
    }
    showFields();
    // Forgets what was touched for the previous selection, so that applySeveralNodes writes only
    // the fields changed from here on.
    m_bAggregationChanged = false;
    m_bTypeChanged = false;
    m_pNetworkGroup->setEnabled(false);
    if (!several) {
        m_pNodeGroup->setEnabled(true);
        m_pNodeName->setEnabled(true);
        m_pSerial->setEnabled(true);
        if (m_pMetaDataView) {
            m_pMetaDataView->ShowNode(&node);
            m_pMetaDataView->setEnabled(true);
            emit metadataTabRequested(m_pMetaDataView);
        }
        return;
    }
    m_pNodeGroup->setEnabled(true);
    m_pNodeName->setEnabled(false);
    m_pSerial->setEnabled(false);
    // Replaces the values just loaded from one node with the mixed state, even when all the
    // selected nodes agree.
    m_pAggregation->setCheckState(Qt::PartiallyChecked);
    m_pBuildingType->setCurrentIndex(kEmptyBuildingType);
    if (m_pMetaDataView)
        m_pMetaDataView->setEnabled(false);
    if (m_pGridView) {
        m_pGridView->ShowNetwork(node.network());
        emit metadataTabRequested(m_pGridView);
    }
}

void CNetworksBar::showNetworkSelection(CNetwork& network)
{
    // A loaded project may flag its current network without the document having cached it yet;
    // only the chosen network keeps the flag.
    if (m_Doc.networks())
        for (const auto& [name, other] : *m_Doc.networks())
            other->setCurrent(false);
    m_Doc.SetCurrentNetwork(&network);
    // The planning map follows the current network by itself.
    if (&network != m_pSelectedNetwork) {
        m_pSelectedNetwork = &network;
        m_strNetworkName = fromModel(network.name());
        // applyNetwork writes these settings back to the network, so they must be read from the
        // newly chosen one first.
        m_Settings = networkSettingsOf(network);
        m_strTitle = m_strNetworkName;
        m_pTitle->setText(m_strTitle);
        showFields();
    }
    enableGroups(true, false);
    if (m_pGridView) {
        m_pGridView->ShowNetwork(&network);
        emit metadataTabRequested(m_pGridView);
    }
}

// Name and serial number are enabled singly because showNodeSelection disables them for several
// nodes. In a disabled group they still take no input.
void CNetworksBar::enableGroups(bool network, bool node)
{
    m_pNetworkGroup->setEnabled(network);
    m_pNodeGroup->setEnabled(node);
    m_pNodeName->setEnabled(true);
    m_pSerial->setEnabled(true);
}

int CNetworksBar::markerIndex(const CNetworkNode& node) const
{
    const CNetwork* shown = m_Doc.existingCurrentNetwork();
    return shown && node.network() == shown ? indexOfNode(*shown, node) : -1;
}
