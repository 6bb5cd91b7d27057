/*
 * Declares the undo step for a node's name, which holds both names itself and a reference to a
 * node that must outlive it.
 */
#pragma once
#include <QUndoCommand>
#include <string>

#include "ui/editing/edittarget.h"

// A node's new name.
class CRenameNodeStep : public QUndoCommand {
public:
    CRenameNodeStep(EditTarget target, CNetworkNode& node, std::string name);
    void redo() override { apply(m_strNew); }
    void undo() override { apply(m_strOld); }

private:
    void apply(const std::string& name);

    EditTarget m_Target;
    CNetworkNode& m_Node;
    std::string m_strOld;
    std::string m_strNew;
};
