#pragma once
#include <QUndoCommand>
#include <memory>

#include "ui/editing/edittarget.h"

class CNetworkOrder;

// A network taken out of the project with its nodes. When it was current, the network next to it
// in the tree becomes current; undo brings it back to its place in the tree and makes it current again.
class CDeleteNetworkStep : public QUndoCommand {
public:
    CDeleteNetworkStep(EditTarget target, CNetworkOrder& order, CNetwork& network,
                       QUndoCommand* parent = nullptr);
    void redo() override;
    void undo() override;

private:
    EditTarget m_Target;
    CNetworkOrder& m_Order;
    CNetwork* m_pNetwork;
    std::unique_ptr<CNetwork> m_pTaken;
    int m_nTreePosition = -1;
    bool m_bWasCurrent = false;
};
