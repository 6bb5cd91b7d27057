/*
 * Renames a network through the document and folds successive renames of it into one step. The old
 * name is copied at construction, before redo changes it.
 */
#include "ui/editing/renamenetworkstep.h"

#include "model/network.h"
#include "model/veloradoc.h"
#include "ui/app/modeltext.h"

CRenameNetworkStep::CRenameNetworkStep(EditTarget target, CNetwork& network, std::string name)
    : m_Target(target), m_Network(network), m_strOld(network.name()), m_strNew(std::move(name))
{
    setText(stepText("EDIT_STEP_RENAME", fromModel(m_strOld)));
}

void CRenameNetworkStep::redo()
{
    m_Target.doc.RenameNetwork(m_Network, m_strNew); // the tree and the title follow
}

void CRenameNetworkStep::undo()
{
    m_Target.doc.RenameNetwork(m_Network, m_strOld);
}

bool CRenameNetworkStep::mergeWith(const QUndoCommand* other)
{
    const auto* next = static_cast<const CRenameNetworkStep*>(other);
    if (&next->m_Network != &m_Network)
        return false;
    // Keeping m_strOld makes "N" to "Ne" and "Ne" to "New" undo straight to "N".
    m_strNew = next->m_strNew;
    return true;
}
