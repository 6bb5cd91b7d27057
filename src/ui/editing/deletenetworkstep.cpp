#include "ui/editing/deletenetworkstep.h"

#include <QTreeWidgetItem>
#include <algorithm>

#include "model/network.h"
#include "model/veloradoc.h"
#include "ui/app/modeltext.h"
#include "ui/configuration/networkstree.h"

CDeleteNetworkStep::CDeleteNetworkStep(EditTarget target, CNetwork& network, QUndoCommand* parent)
    : QUndoCommand(parent), m_Target(target), m_pNetwork(&network)
{
    setText(stepText("EDIT_STEP_DELETE", fromModel(network.m_strName)));
}

void CDeleteNetworkStep::redo()
{
    CNetwork& network = *m_pNetwork;
    m_bWasCurrent = &network == m_Target.shownNetwork();
    // The network that takes over when this one was current: its neighbour in the tree.
    CNetwork* successor = nullptr;
    if (auto* item = static_cast<QTreeWidgetItem*>(network.m_hTreeItem); item && item->parent()) {
        QTreeWidgetItem* parent = item->parent();
        m_nTreePosition = parent->indexOfChild(item);
        QTreeWidgetItem* next = parent->child(m_nTreePosition + 1);
        if (!next && m_nTreePosition > 0)
            next = parent->child(m_nTreePosition - 1);
        successor = next ? CNetworksTree::networkOf(next) : nullptr;
    }
    m_pTaken = m_Target.doc.TakeNetwork(network);
    if (m_bWasCurrent && successor)
        m_Target.doc.SetCurrentNetwork(successor);
}

void CDeleteNetworkStep::undo()
{
    CNetwork* network = m_Target.doc.InsertNetwork(std::move(m_pTaken));
    if (!network)
        return;
    if (auto* item = static_cast<QTreeWidgetItem*>(network->m_hTreeItem);
        item && item->parent() && m_nTreePosition >= 0) {
        QTreeWidgetItem* parent = item->parent();
        parent->takeChild(parent->indexOfChild(item));
        parent->insertChild(std::min(m_nTreePosition, parent->childCount()), item);
    }
    if (m_bWasCurrent)
        m_Target.doc.SetCurrentNetwork(network);
}
