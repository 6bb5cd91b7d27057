/*
 * Deletes a whole network as an undoable step. redo notes the tree position, the neighbour and
 * whether the network was current, then moves the network into m_pTaken; undo hands it back and
 * restores its position and current state.
 */
#include "ui/editing/deletenetworkstep.h"

#include "model/network.h"
#include "model/veloradoc.h"
#include "ui/app/modeltext.h"
#include "ui/editing/networkorder.h"

CDeleteNetworkStep::CDeleteNetworkStep(EditTarget target, CNetworkOrder& order, CNetwork& network,
                                       QUndoCommand* parent)
    : QUndoCommand(parent), m_Target(target), m_Order(order), m_pNetwork(&network)
{
    setText(stepText("EDIT_STEP_DELETE", fromModel(network.name())));
}

void CDeleteNetworkStep::redo()
{
    CNetwork& network = *m_pNetwork;
    // This and the two order lookups must come before TakeNetwork, while the network still has its
    // place.
    m_bWasCurrent = &network == m_Target.shownNetwork();
    // The network that takes over when this one was current: its neighbour in the tree.
    m_nTreePosition = m_Order.networkPosition(network);
    CNetwork* successor = m_Order.neighbourNetwork(network);
    m_pTaken = m_Target.doc.TakeNetwork(network);
    if (m_bWasCurrent && successor)
        m_Target.doc.SetCurrentNetwork(successor);
}

void CDeleteNetworkStep::undo()
{
    CNetwork* network = m_Target.doc.InsertNetwork(std::move(m_pTaken));
    // Without a reinserted network there is nothing to place or make current.
    if (!network)
        return;
    m_Order.placeNetwork(*network, m_nTreePosition);
    if (m_bWasCurrent)
        m_Target.doc.SetCurrentNetwork(network);
}
