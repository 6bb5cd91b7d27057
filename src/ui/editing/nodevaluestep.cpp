/*
 * Gives one value to a group of nodes through the document's setters and can restore what each had
 * before. The constructor reads the old values through valueOf, so it must run before the first
 * redo. Both directions go through apply, which picks the setter by field.
 */
#include "ui/editing/nodevaluestep.h"

#include "model/network.h"
#include "model/veloradoc.h"
#include "ui/app/modeltext.h"

namespace {

const char* stepName(CNodeValueStep::Field field)
{
    switch (field) {
    case CNodeValueStep::Field::SerialNumber:
        return "EDIT_STEP_SERIAL";
    case CNodeValueStep::Field::BuildingType:
        return "EDIT_STEP_BUILDING_TYPE";
    case CNodeValueStep::Field::Aggregation:
        break;
    }
    return "EDIT_STEP_AGGREGATION";
}

// The flag is read as 1 or 0, which apply turns back into a bool with `value != 0`.
int valueOf(const CNetworkNode& node, CNodeValueStep::Field field)
{
    switch (field) {
    case CNodeValueStep::Field::SerialNumber:
        return node.serialNumber();
    case CNodeValueStep::Field::BuildingType:
        return node.buildingType();
    case CNodeValueStep::Field::Aggregation:
        break;
    }
    return node.aggregation() ? 1 : 0;
}

} // namespace

CNodeValueStep::CNodeValueStep(EditTarget target, Field field, const std::vector<CNetworkNode*>& nodes,
                               int value)
    : m_Target(target), m_Field(field)
{
    for (CNetworkNode* node : nodes)
        m_Changes.push_back({node, valueOf(*node, field), value});
    // An empty selection passes null, as front() on an empty vector is undefined.
    setText(stepText(stepName(field),
                     nodesText(static_cast<int>(nodes.size()), nodes.empty() ? nullptr : nodes.front())));
}

void CNodeValueStep::apply(CNetworkNode& node, int value)
{
    if (m_Field == Field::SerialNumber)
        m_Target.doc.SetNodeSerialNumber(node, value);
    else if (m_Field == Field::BuildingType)
        m_Target.doc.SetNodeBuildingType(node, value);
    else
        m_Target.doc.SetNodeAggregation(node, value != 0);
}

void CNodeValueStep::redo()
{
    for (const Change& change : m_Changes)
        apply(*change.node, change.after);
}

void CNodeValueStep::undo()
{
    // Undo walks the changes backwards, the reverse of the order in which redo made them.
    for (auto it = m_Changes.rbegin(); it != m_Changes.rend(); ++it)
        apply(*it->node, it->before);
}

bool CNodeValueStep::mergeWith(const QUndoCommand* other)
{
    const auto* next = static_cast<const CNodeValueStep*>(other);
    // Merging needs exactly one change on each side, both for the same node.
    if (next->m_Changes.size() != 1 || m_Changes.size() != 1
        || next->m_Changes.front().node != m_Changes.front().node)
        return false;
    // Keeping `before` lets typing 1, 12, 123 undo in one go to the number held before the 1.
    m_Changes.front().after = next->m_Changes.front().after;
    return true;
}
