/*
 * Declares the undoable deletion of nodes, which owns the removed nodes until undo returns them.
 */
#pragma once
#include <QUndoCommand>
#include <memory>
#include <vector>

#include "ui/editing/edittarget.h"

// One or several nodes deleted, in the given order.
class CDeleteNodesStep : public QUndoCommand {
public:
    CDeleteNodesStep(EditTarget target, std::vector<CNetworkNode*> nodes, QUndoCommand* parent = nullptr);
    void redo() override;
    void undo() override;

private:
    struct Taken {
        CNetwork* network;
        int index;
        // Keeps the node alive while it is deleted, so the raw pointer in m_Nodes stays usable for
        // the next redo.
        std::unique_ptr<CNetworkNode> node;
    };
    EditTarget m_Target;
    std::vector<CNetworkNode*> m_Nodes;
    std::vector<Taken> m_Taken;
};
