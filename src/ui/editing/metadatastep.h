#pragma once
#include <QUndoCommand>

#include "model/metadataob.h"
#include "ui/editing/edittarget.h"

// A node's metadata record, as the form or the grid writes it.
class CMetadataStep : public QUndoCommand {
public:
    CMetadataStep(EditTarget target, CNetworkNode& node, const CMetaDataOb& record);
    void redo() override { apply(m_New); }
    void undo() override { apply(m_Old); }

private:
    void apply(const CMetaDataOb& record);

    EditTarget m_Target;
    CNetworkNode& m_Node;
    CMetaDataOb m_Old;
    CMetaDataOb m_New;
};
