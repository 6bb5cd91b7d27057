/*
 * Deletes a list of nodes as one undoable step. redo moves the nodes out of their networks into
 * m_Taken with the index of each, and undo walks that list backwards to reinsert them.
 */
#include "ui/editing/deletenodesstep.h"

#include "model/network.h"
#include "model/veloradoc.h"
#include "ui/app/modeltext.h"

CDeleteNodesStep::CDeleteNodesStep(EditTarget target, std::vector<CNetworkNode*> nodes, QUndoCommand* parent)
    : QUndoCommand(parent), m_Target(target), m_Nodes(std::move(nodes))
{
    setText(stepText("EDIT_STEP_DELETE", nodesText(static_cast<int>(m_Nodes.size()),
                                                   m_Nodes.empty() ? nullptr : m_Nodes.front())));
}

void CDeleteNodesStep::redo()
{
    m_Taken.clear();
    for (CNetworkNode* node : m_Nodes) {
        CNetwork* network = node->network();
        // Looked up just before each take, because an earlier take can shift it. If nodes 1 and 2
        // go, both are recorded at 1; undo puts the second back at 1, then the first at 1, pushing
        // the second to 2.
        const int index = network ? indexOfNode(*network, *node) : -1;
        if (index >= 0)
            m_Taken.push_back({network, index, m_Target.doc.TakeNode(*network, index)});
    }
}

void CDeleteNodesStep::undo()
{
    // Back in the reverse order, each at the index it was taken from.
    for (auto it = m_Taken.rbegin(); it != m_Taken.rend(); ++it)
        m_Target.doc.InsertNode(*it->network, it->index, std::move(it->node));
    m_Taken.clear();
}
