#pragma once
#include <QUndoCommand>
#include <memory>
#include <vector>

#include "analysis/repairsuggestions.h"
#include "ui/editing/edittarget.h"

// The suggested changes of a weak layout made as one edit step: other mountings for some nodes
// and new relay nodes appended to the network. Undo takes the relays out and restores the
// mountings; redo puts back the very same nodes.
class CRepairStep : public QUndoCommand {
public:
    CRepairStep(EditTarget target, CNetwork& network, RepairPlan plan);
    void redo() override;
    void undo() override;

private:
    EditTarget m_Target;
    CNetwork& m_Network;
    RepairPlan m_Plan;
    std::vector<std::unique_ptr<CNetworkNode>> m_Relays; // out of the network while undone
    bool m_bDone = false;
};
