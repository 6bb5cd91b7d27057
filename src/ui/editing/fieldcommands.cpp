/*
 * Undo steps that write names, numbers, flags and metadata into nodes and networks. A constructor
 * copies the old value while the model still holds it, and redo and undo then write the new or the
 * old copy. Node edits set the member themselves and must call NodeChanged afterwards, while a
 * network's name goes through the document's RenameNetwork. The steps keep references or pointers
 * to the objects they edit, so these must stay alive as long as the step can be run.
 */
#include "ui/editing/fieldcommands.h"

#include "model/network.h"
#include "model/veloradoc.h"
#include "ui/app/modeltext.h"

CRenameNodeCommand::CRenameNodeCommand(EditTarget target, CNetworkNode& node, std::string name)
    : m_Target(target), m_Node(node), m_strOld(node.m_strName), m_strNew(std::move(name))
{
    // The text uses the saved old name, so it stays the same whichever way the step was last run.
    setText(stepText("EDIT_STEP_RENAME", fromModel(m_strOld)));
}

void CRenameNodeCommand::apply(const std::string& name)
{
    m_Node.m_strName = name;
    m_Target.doc.NodeChanged(m_Node);
}

CRenameNetworkCommand::CRenameNetworkCommand(EditTarget target, CNetwork& network, std::string name)
    : m_Target(target), m_Network(network), m_strOld(network.m_strName), m_strNew(std::move(name))
{
    setText(stepText("EDIT_STEP_RENAME", fromModel(m_strOld)));
}

void CRenameNetworkCommand::redo()
{
    m_Target.doc.RenameNetwork(m_Network, m_strNew); // the tree and the title follow
}

void CRenameNetworkCommand::undo()
{
    m_Target.doc.RenameNetwork(m_Network, m_strOld);
}

// The cast relies on id() 1 belonging to this class alone within a history, since Qt offers a
// command for merging only when the ids match.
bool CRenameNetworkCommand::mergeWith(const QUndoCommand* other)
{
    const auto* next = static_cast<const CRenameNetworkCommand*>(other);
    if (&next->m_Network != &m_Network)
        return false;
    // The old name stays as it was: "A" to "AB" merged with "AB" to "ABC" gives "A" to "ABC", and
    // one undo returns to "A".
    m_strNew = next->m_strNew;
    return true;
}

namespace {

const char* stepName(CNodeValueCommand::Field field)
{
    switch (field) {
    case CNodeValueCommand::Field::SerialNumber:
        return "EDIT_STEP_SERIAL";
    case CNodeValueCommand::Field::BuildingType:
        return "EDIT_STEP_BUILDING_TYPE";
    case CNodeValueCommand::Field::Aggregation:
        break;
    }
    return "EDIT_STEP_AGGREGATION";
}

// Reads the three fields as one int, so that a single Change layout serves them; the flag becomes
// 1 or 0.
int valueOf(const CNetworkNode& node, CNodeValueCommand::Field field)
{
    switch (field) {
    case CNodeValueCommand::Field::SerialNumber:
        return node.m_nSerialNumber;
    case CNodeValueCommand::Field::BuildingType:
        return node.m_nBuildingType;
    case CNodeValueCommand::Field::Aggregation:
        break;
    }
    return node.m_bAggregation ? 1 : 0;
}

} // namespace

CNodeValueCommand::CNodeValueCommand(EditTarget target, Field field, const std::vector<CNetworkNode*>& nodes,
                                     int value)
    : m_Target(target), m_Field(field)
{
    // Old values are kept per node: nodes holding 3 and 5 that are given 9 are stored as 3 to 9
    // and 5 to 9, so undo can restore different values.
    for (CNetworkNode* node : nodes)
        m_Changes.push_back({node, valueOf(*node, field), value});
    setText(stepText(stepName(field),
                     nodesText(static_cast<int>(nodes.size()), nodes.empty() ? nullptr : nodes.front())));
}

void CNodeValueCommand::apply(CNetworkNode& node, int value)
{
    // A node that already holds the value is left alone and causes no NodeChanged.
    if (valueOf(node, m_Field) == value)
        return;
    if (m_Field == Field::SerialNumber)
        node.m_nSerialNumber = value;
    else if (m_Field == Field::BuildingType)
        node.m_nBuildingType = value;
    else
        node.m_bAggregation = value != 0;
    m_Target.doc.NodeChanged(node);
}

void CNodeValueCommand::redo()
{
    for (const Change& change : m_Changes)
        apply(*change.node, change.after);
}

void CNodeValueCommand::undo()
{
    for (auto it = m_Changes.rbegin(); it != m_Changes.rend(); ++it)
        apply(*it->node, it->before);
}

bool CNodeValueCommand::mergeWith(const QUndoCommand* other)
{
    const auto* next = static_cast<const CNodeValueCommand*>(other);
    // Steps over several nodes stay separate, because merging replaces the one `after` value of a
    // single node.
    if (next->m_Changes.size() != 1 || m_Changes.size() != 1
        || next->m_Changes.front().node != m_Changes.front().node)
        return false;
    m_Changes.front().after = next->m_Changes.front().after;
    return true;
}

CMetadataCommand::CMetadataCommand(EditTarget target, CNetworkNode& node, CMetaDataOb record)
    : m_Target(target), m_Node(node), m_Old(node.m_MetaData), m_New(std::move(record))
{
    setText(stepText("EDIT_STEP_METADATA", fromModel(node.m_strName)));
}

void CMetadataCommand::apply(const CMetaDataOb& record)
{
    m_Node.m_MetaData = record;
    m_Target.doc.NodeChanged(m_Node);
}
