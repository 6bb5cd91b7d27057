/*
 * Appends a batch of nodes and takes it back, passing ownership between m_Nodes and the network.
 * Redo leaves emptied slots in m_Nodes, which undo fills again.
 */
#include "ui/editing/importnodesstep.h"

#include "model/network.h"
#include "model/veloradoc.h"
#include "ui/app/modeltext.h"

CImportNodesStep::CImportNodesStep(EditTarget target, CNetwork& network,
                                   std::vector<std::unique_ptr<CNetworkNode>> nodes)
    : m_Target(target), m_Network(network), m_Nodes(std::move(nodes))
{
    setText(stepText("EDIT_STEP_IMPORT", nodesText(static_cast<int>(m_Nodes.size()), nullptr)));
}

void CImportNodesStep::redo()
{
    m_nFirst = m_Network.nodeCount();
    for (auto& node : m_Nodes)
        m_Target.doc.InsertNode(m_Network, m_Network.nodeCount(), std::move(node));
}

void CImportNodesStep::undo()
{
    // Going from the end keeps lower indexes valid: with m_nFirst 4 and three nodes, 6, 5, 4 go to
    // slots 2, 1, 0.
    for (int k = m_Network.nodeCount() - 1; k >= m_nFirst; --k)
        m_Nodes[static_cast<size_t>(k - m_nFirst)] = m_Target.doc.TakeNode(m_Network, k);
}
