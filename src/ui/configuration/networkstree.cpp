/*
 * Shows networks and nodes as tree items that carry a kind and an untyped model pointer, and turns
 * delete gestures into a signal. setItemData writes both values; networkOf and nodeOf check the
 * kind before casting the pointer back. The Delete key and the context menu apply the same item
 * limit, ask through confirmDelete and then emit deleteRequested; the tree removes nothing itself.
 * The handlers raise m_bUserSelecting around selection changes, so slots run by those changes can
 * tell a user's action from the program's.
 */
#include "ui/configuration/networkstree.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>

#include "strings/stringids.h"
#include "ui/app/modeltext.h"
#include "ui/app/uitext.h"
#include "ui/widgets/prompts.h"
#include "ui/widgets/rowdelegate.h"

namespace {
constexpr int kKindRole = Qt::UserRole;
constexpr int kObjectRole = Qt::UserRole + 1;
} // namespace

CNetworksTree::CNetworksTree(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setMouseTracking(true); // hot tracking
    setItemDelegate(new CRowDelegate(this, false));
}

CNetworksTree::ItemKind CNetworksTree::kind(const QTreeWidgetItem* item)
{
    // A null item counts as the root, and so does an item that never got data: an invalid QVariant
    // converts to 0, which is RootItem.
    return item ? static_cast<ItemKind>(item->data(0, kKindRole).toInt()) : RootItem;
}

CNetwork* CNetworksTree::networkOf(const QTreeWidgetItem* item)
{
    // The stored void* has lost its type, so the kind must match before the cast; a root or node
    // item gives null.
    return kind(item) == NetworkItem ? static_cast<CNetwork*>(item->data(0, kObjectRole).value<void*>())
                                     : nullptr;
}

CNetworkNode* CNetworksTree::nodeOf(const QTreeWidgetItem* item)
{
    return kind(item) == NodeItem ? static_cast<CNetworkNode*>(item->data(0, kObjectRole).value<void*>())
                                  : nullptr;
}

void CNetworksTree::setItemData(QTreeWidgetItem* item, CNetwork* network)
{
    item->setData(0, kKindRole, NetworkItem);
    item->setData(0, kObjectRole, QVariant::fromValue(static_cast<void*>(network)));
}

void CNetworksTree::setItemData(QTreeWidgetItem* item, CNetworkNode* node)
{
    item->setData(0, kKindRole, NodeItem);
    item->setData(0, kObjectRole, QVariant::fromValue(static_cast<void*>(node)));
}

int CNetworksTree::totalItemCount() const
{
    int count = 0;
    // QTreeWidgetItemIterator takes a non-const tree, hence the cast; counting changes nothing.
    for (QTreeWidgetItemIterator it(const_cast<CNetworksTree*>(this)); *it; ++it)
        ++count;
    return count;
}

void CNetworksTree::mousePressEvent(QMouseEvent* event)
{
    m_bUserSelecting = true;
    QTreeWidget::mousePressEvent(event);
    m_bUserSelecting = false;
}

bool CNetworksTree::confirmDelete()
{
    // As on the map: the planner confirms before anything goes (it can still be undone).
    const QList<QTreeWidgetItem*> selected = selectedItems();
    const QString question =
        selected.size() == 1
            ? uiText(IDS_DELETE_ONE).replace(QStringLiteral("%s"), selected.front()->text(0))
            : uiText(IDS_DELETE_MANY).replace(QStringLiteral("%d"), QString::number(selected.size()));
    return prompts::askYesNoCancel(this, question) == QMessageBox::Yes;
}

void CNetworksTree::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        const QList<QTreeWidgetItem*> selected = selectedItems();
        const bool rootAlone = selected.size() == 1 && kind(selected.front()) == RootItem;
        // A root with one empty network counts 2 and is refused; a node below that network makes 3
        // and passes.
        if (totalItemCount() > 2 && !selected.isEmpty() && !rootAlone && confirmDelete())
            emit deleteRequested();
        // The key is consumed even when deletion is refused or declined, so the base class does
        // not see it.
        return;
    }
    m_bUserSelecting = true;
    QTreeWidget::keyPressEvent(event);
    m_bUserSelecting = false;
}

void CNetworksTree::contextMenuEvent(QContextMenuEvent* event)
{
    // itemAt expects viewport coordinates, not global ones.
    QTreeWidgetItem* item = itemAt(viewport()->mapFromGlobal(event->globalPos()));
    if (!item)
        return;
    // A right click first selects the item it hits, as a left click would.
    m_bUserSelecting = true;
    setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect);
    m_bUserSelecting = false;
    if (kind(item) == RootItem || totalItemCount() <= 2)
        return;
    QMenu menu(this);
    QAction* remove = menu.addAction(uiText(IDS_NODE_DELETE));
    if (menu.exec(event->globalPos()) == remove && confirmDelete())
        emit deleteRequested();
}
