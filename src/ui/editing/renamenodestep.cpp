/*
 * Sets a node's name through the document's SetNodeName; the old name is copied at construction so
 * that undo can hand it back.
 */
#include "ui/editing/renamenodestep.h"

#include "model/network.h"
#include "model/veloradoc.h"
#include "ui/app/modeltext.h"

CRenameNodeStep::CRenameNodeStep(EditTarget target, CNetworkNode& node, std::string name)
    : m_Target(target), m_Node(node), m_strOld(node.name()), m_strNew(std::move(name))
{
    setText(stepText("EDIT_STEP_RENAME", fromModel(m_strOld)));
}

void CRenameNodeStep::apply(const std::string& name)
{
    m_Target.doc.SetNodeName(m_Node, name);
}
