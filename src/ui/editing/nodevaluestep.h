#pragma once
#include <QUndoCommand>
#include <vector>

#include "ui/editing/edittarget.h"

// One value (serial number, building type, aggregation flag) given to one or several nodes.
class CNodeValueStep : public QUndoCommand {
public:
    enum class Field { SerialNumber, BuildingType, Aggregation };
    CNodeValueStep(EditTarget target, Field field, const std::vector<CNetworkNode*>& nodes, int value);
    void redo() override;
    void undo() override;
    // Serial numbers are typed digit by digit: those of one node in a row make one step.
    int id() const override
    {
        return static_cast<int>(m_Field == Field::SerialNumber ? MergeId::SerialNumber : MergeId::None);
    }
    bool mergeWith(const QUndoCommand* other) override;

private:
    struct Change {
        CNetworkNode* node;
        int before;
        int after;
    };
    void apply(CNetworkNode& node, int value);

    EditTarget m_Target;
    Field m_Field;
    std::vector<Change> m_Changes;
};
