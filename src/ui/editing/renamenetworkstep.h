#pragma once
#include <QUndoCommand>
#include <string>

#include "ui/editing/edittarget.h"

// A network's new name. The name edit renames at every keystroke, so the renames of one network
// in a row make one step.
class CRenameNetworkStep : public QUndoCommand {
public:
    CRenameNetworkStep(EditTarget target, CNetwork& network, std::string name);
    void redo() override;
    void undo() override;
    int id() const override { return static_cast<int>(MergeId::NetworkName); }
    bool mergeWith(const QUndoCommand* other) override;

private:
    EditTarget m_Target;
    CNetwork& m_Network;
    std::string m_strOld;
    std::string m_strNew;
};
