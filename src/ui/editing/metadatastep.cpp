/*
 * Swaps a node's whole metadata record through SetNodeMetaData, using a copy of the old record
 * taken at construction for undo and a copy of the new one for redo.
 */
#include "ui/editing/metadatastep.h"

#include "model/network.h"
#include "model/veloradoc.h"
#include "ui/app/modeltext.h"

CMetadataStep::CMetadataStep(EditTarget target, CNetworkNode& node, const CMetaDataOb& record)
    : m_Target(target), m_Node(node), m_Old(node.metaData()), m_New(record)
{
    setText(stepText("EDIT_STEP_METADATA", fromModel(node.name())));
}

void CMetadataStep::apply(const CMetaDataOb& record)
{
    m_Target.doc.SetNodeMetaData(m_Node, record);
}
