/*
 * Implements undoable steps that place, move, delete and import nodes and delete networks, all
 * acting through the document in m_Target. Removed objects move into the command's unique_ptrs and
 * return to the document on the opposite call, so raw pointers and references to them survive undo
 * and redo. The commands expect redo and undo to alternate, starting with redo, as QUndoStack
 * does. Network deletion also reads and rearranges the tree items to keep a network's position.
 */
#include "ui/editing/editcommands.h"

#include <QTreeWidgetItem>

#include "model/network.h"
#include "model/veloradoc.h"
#include "ui/app/modeltext.h"
#include "ui/configuration/networkstree.h"

namespace {

MarkerPosition positionOf(const CNetworkNode& node)
{
    return {node.m_dLatitude, node.m_dLongitude, node.m_dWorldX, node.m_dWorldY};
}

} // namespace

CPlaceNodeCommand::CPlaceNodeCommand(EditTarget target, CNetwork& network, int index,
                                     const MarkerPosition& at)
    : m_Target(target), m_Network(network), m_nIndex(index), m_Position(at)
{
}

void CPlaceNodeCommand::redo()
{
    // Only the first redo creates a node. Later ones reinsert the same object, so pointers held by
    // other steps stay good.
    if (!m_pNode) {
        m_pNode = m_Target.doc.AddNode(m_Network, m_nIndex, m_Position.latitude, m_Position.longitude,
                                       m_Position.worldX, m_Position.worldY);
        // The name exists only once the document has added the node, so the text cannot be set in
        // the constructor.
        setText(stepText("EDIT_STEP_PLACE", fromModel(m_pNode->m_strName)));
        return;
    }
    m_Target.doc.InsertNode(m_Network, m_nIndex, std::move(m_pTaken));
}

void CPlaceNodeCommand::undo()
{
    // The index is searched for again instead of trusting m_nIndex.
    m_pTaken = m_Target.doc.TakeNode(m_Network, indexOfNode(m_Network, *m_pNode));
}

CMoveNodeCommand::CMoveNodeCommand(EditTarget target, CNetworkNode& node, CNetwork& network,
                                   const MarkerPosition& to)
    : m_Target(target), m_Node(node), m_pFromNetwork(node.m_pNetwork), m_ToNetwork(network),
      m_From(positionOf(node)), m_To(to)
{
    setText(stepText("EDIT_STEP_MOVE", fromModel(node.m_strName)));
}

void CMoveNodeCommand::redo()
{
    m_Target.doc.MoveNode(m_Node, m_ToNetwork, m_To.latitude, m_To.longitude, m_To.worldX, m_To.worldY);
}

void CMoveNodeCommand::undo()
{
    // A node that had no network when the command was built goes back to its old coordinates in
    // the target network.
    CNetwork& network = m_pFromNetwork ? *m_pFromNetwork : m_ToNetwork;
    m_Target.doc.MoveNode(m_Node, network, m_From.latitude, m_From.longitude, m_From.worldX, m_From.worldY);
}

CDeleteNodesCommand::CDeleteNodesCommand(EditTarget target, std::vector<CNetworkNode*> nodes,
                                         QUndoCommand* parent)
    : QUndoCommand(parent), m_Target(target), m_Nodes(std::move(nodes))
{
    setText(stepText("EDIT_STEP_DELETE", nodesText(static_cast<int>(m_Nodes.size()),
                                                   m_Nodes.empty() ? nullptr : m_Nodes.front())));
}

void CDeleteNodesCommand::redo()
{
    m_Taken.clear();
    for (CNetworkNode* node : m_Nodes) {
        CNetwork* network = node->m_pNetwork;
        // Searched anew for each node, since earlier takes can shift it; a node without a network,
        // or not found in it, is skipped and so not restored by undo.
        const int index = network ? indexOfNode(*network, *node) : -1;
        if (index >= 0)
            m_Taken.push_back({network, index, m_Target.doc.TakeNode(*network, index)});
    }
}

void CDeleteNodesCommand::undo()
{
    // Back in the reverse order, each at the index it was taken from.
    for (auto it = m_Taken.rbegin(); it != m_Taken.rend(); ++it)
        m_Target.doc.InsertNode(*it->network, it->index, std::move(it->node));
    m_Taken.clear();
}

CDeleteNetworkCommand::CDeleteNetworkCommand(EditTarget target, CNetwork& network, QUndoCommand* parent)
    : QUndoCommand(parent), m_Target(target), m_pNetwork(&network)
{
    setText(stepText("EDIT_STEP_DELETE", fromModel(network.m_strName)));
}

void CDeleteNetworkCommand::redo()
{
    CNetwork& network = *m_pNetwork;
    m_bWasCurrent = &network == m_Target.shownNetwork();
    // The network that takes over when this one was current: its neighbour in the tree.
    CNetwork* successor = nullptr;
    // The tree must be read before TakeNetwork, while the item still has its siblings.
    if (auto* item = static_cast<QTreeWidgetItem*>(network.m_hTreeItem); item && item->parent()) {
        QTreeWidgetItem* parent = item->parent();
        m_nTreePosition = parent->indexOfChild(item);
        // child() gives null past the end. With networks at 0, 1 and 2, deleting 2 finds nothing
        // at 3 and falls back to 1; a lone network has no successor.
        QTreeWidgetItem* next = parent->child(m_nTreePosition + 1);
        if (!next && m_nTreePosition > 0)
            next = parent->child(m_nTreePosition - 1);
        successor = next ? CNetworksTree::networkOf(next) : nullptr;
    }
    m_pTaken = m_Target.doc.TakeNetwork(network);
    if (m_bWasCurrent && successor)
        m_Target.doc.SetCurrentNetwork(successor);
}
void CDeleteNetworkCommand::undo()
{
    CNetwork* network = m_Target.doc.InsertNetwork(std::move(m_pTaken));
    if (!network)
        return;
    if (auto* item = static_cast<QTreeWidgetItem*>(network->m_hTreeItem);
        item && item->parent() && m_nTreePosition >= 0) {
        QTreeWidgetItem* parent = item->parent();
        // Taken out first, so that childCount below counts only the siblings. A saved position of
        // 3 with two siblings left is cut to 2, the end of the list.
        parent->takeChild(parent->indexOfChild(item));
        parent->insertChild(std::min(m_nTreePosition, parent->childCount()), item);
    }
    if (m_bWasCurrent)
        m_Target.doc.SetCurrentNetwork(network);
}

CImportNodesCommand::CImportNodesCommand(EditTarget target, CNetwork& network,
                                         std::vector<std::unique_ptr<CNetworkNode>> nodes)
    : m_Target(target), m_Network(network), m_Nodes(std::move(nodes))
{
    // With a null first node the text gives the count even for a single import.
    setText(stepText("EDIT_STEP_IMPORT", nodesText(static_cast<int>(m_Nodes.size()), nullptr)));
}

void CImportNodesCommand::redo()
{
    // Taken afresh on each redo; undo uses it as the boundary between older and imported nodes.
    m_nFirst = m_Network.nodeCount();
    // Moving out leaves null pointers but keeps the vector's size, so undo can refill the slots by
    // index.
    for (auto& node : m_Nodes)
        m_Target.doc.InsertNode(m_Network, m_Network.nodeCount(), std::move(node));
    m_Target.doc.SetModifiedFlag();
}

void CImportNodesCommand::undo()
{
    // Runs from the end so that the remaining indices hold. With m_nFirst 5 and three imports, k
    // goes 7, 6, 5 into slots 2, 1, 0. Nodes from m_nFirst on must be exactly the imported ones,
    // or the slot index leaves the vector.
    for (int k = m_Network.nodeCount() - 1; k >= m_nFirst; --k)
        m_Nodes[static_cast<size_t>(k - m_nFirst)] = m_Target.doc.TakeNode(m_Network, k);
}
