/*
 * Creates a node on the first redo, then moves that same node out of and back into the network, so
 * m_pNode stays valid while m_pTaken owns it.
 */
#include "ui/editing/placenodestep.h"

#include "model/network.h"
#include "model/veloradoc.h"
#include "ui/app/modeltext.h"

CPlaceNodeStep::CPlaceNodeStep(EditTarget target, CNetwork& network, int index, const MarkerPosition& at)
    : m_Target(target), m_Network(network), m_nIndex(index), m_Position(at)
{
}

void CPlaceNodeStep::redo()
{
    if (!m_pNode) {
        m_pNode = m_Target.doc.AddNode(m_Network, m_nIndex, m_Position.latitude, m_Position.longitude,
                                       m_Position.worldX, m_Position.worldY);
        // The name is known only once AddNode has made the node.
        setText(stepText("EDIT_STEP_PLACE", fromModel(m_pNode->name())));
        return;
    }
    m_Target.doc.InsertNode(m_Network, m_nIndex, std::move(m_pTaken));
}

void CPlaceNodeStep::undo()
{
    m_pTaken = m_Target.doc.TakeNode(m_Network, indexOfNode(m_Network, *m_pNode));
}
