/*
 * Moves a node to another position, and possibly another network, through the document's MoveNode.
 * The constructor records the starting network and coordinates, so it must run before the node is
 * moved.
 */
#include "ui/editing/movenodestep.h"

#include "model/network.h"
#include "model/veloradoc.h"
#include "ui/app/modeltext.h"

namespace {

MarkerPosition positionOf(const CNetworkNode& node)
{
    return {node.latitude(), node.longitude(), node.worldX(), node.worldY()};
}

} // namespace

CMoveNodeStep::CMoveNodeStep(EditTarget target, CNetworkNode& node, CNetwork& network,
                             const MarkerPosition& to)
    : m_Target(target), m_Node(node), m_pFromNetwork(node.network()), m_ToNetwork(network),
      m_From(positionOf(node)), m_To(to)
{
    setText(stepText("EDIT_STEP_MOVE", fromModel(node.name())));
}

void CMoveNodeStep::redo()
{
    m_Target.doc.MoveNode(m_Node, m_ToNetwork, m_To.latitude, m_To.longitude, m_To.worldX, m_To.worldY);
}

void CMoveNodeStep::undo()
{
    // A node that had no network when the step was made goes back to its old coordinates within
    // the target network.
    CNetwork& network = m_pFromNetwork ? *m_pFromNetwork : m_ToNetwork;
    m_Target.doc.MoveNode(m_Node, network, m_From.latitude, m_From.longitude, m_From.worldX, m_From.worldY);
}
