#pragma once
#include <QUndoCommand>
#include <memory>
#include <vector>

#include "ui/editing/edittarget.h"

// Nodes read from a table, appended to a network as one step.
class CImportNodesStep : public QUndoCommand {
public:
    CImportNodesStep(EditTarget target, CNetwork& network, std::vector<std::unique_ptr<CNetworkNode>> nodes);
    void redo() override;
    void undo() override;

private:
    EditTarget m_Target;
    CNetwork& m_Network;
    std::vector<std::unique_ptr<CNetworkNode>> m_Nodes; // held while the import is undone
    int m_nFirst = 0;
};
