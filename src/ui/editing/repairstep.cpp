/*
 * Applies a repair plan in order and undoes it in reverse, so that the plan's node indexes fit the
 * network at each change. The first redo builds the relays; later ones reinsert those that undo
 * kept in m_Relays.
 */
#include "ui/editing/repairstep.h"

#include "model/network.h"
#include "model/veloradoc.h"

CRepairStep::CRepairStep(EditTarget target, CNetwork& network, RepairPlan plan)
    : m_Target(target), m_Network(network), m_Plan(std::move(plan))
{
    setText(stepText("IDS_SUGGEST_STEP"));
}

void CRepairStep::redo()
{
    std::size_t relay = 0;
    for (const RepairSuggestion& s : m_Plan.suggestions) {
        if (s.change.kind == RepairChange::Kind::BuildingType) {
            m_Target.doc.SetNodeBuildingType(*m_Network.node(s.change.node), s.change.buildingType);
        } else if (!m_bDone) {
            m_Target.doc.InsertNode(m_Network, s.change.node, relayNode(m_Network, s.change));
        } else {
            // m_Relays holds new nodes only, so it needs its own counter beside the plan's.
            m_Target.doc.InsertNode(m_Network, s.change.node, std::move(m_Relays[relay++]));
        }
    }
    m_Relays.clear();
    m_bDone = true;
}

void CRepairStep::undo()
{
    std::vector<std::unique_ptr<CNetworkNode>> taken;
    for (auto s = m_Plan.suggestions.rbegin(); s != m_Plan.suggestions.rend(); ++s) {
        if (s->change.kind == RepairChange::Kind::NewNode) {
            taken.push_back(m_Target.doc.TakeNode(m_Network, s->change.node));
        } else {
            m_Target.doc.SetNodeBuildingType(*m_Network.node(s->change.node), s->fromType);
        }
    }
    // Relays inserted at 5 and 6 are taken as 6, 5; reversing them restores the order redo reads.
    m_Relays.assign(std::make_move_iterator(taken.rbegin()), std::make_move_iterator(taken.rend()));
}
