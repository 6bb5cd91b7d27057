#pragma once
#include <QUndoCommand>
#include <string>
#include <vector>

#include "model/metadataob.h"
#include "ui/editing/edittarget.h"

// The edit steps that change fields of nodes and networks. Undo writes the old values back and
// tells the views, so the tree, the pane's fields, the metadata views and the markers follow.

// A node's new name.
class CRenameNodeCommand : public QUndoCommand {
public:
    CRenameNodeCommand(EditTarget target, CNetworkNode& node, std::string name);
    void redo() override { apply(m_strNew); }
    void undo() override { apply(m_strOld); }

private:
    void apply(const std::string& name);

    EditTarget m_Target;
    CNetworkNode& m_Node;
    std::string m_strOld;
    std::string m_strNew;
};

// A network's new name. The name edit renames at every keystroke, so the renames of one network
// in a row make one step.
class CRenameNetworkCommand : public QUndoCommand {
public:
    CRenameNetworkCommand(EditTarget target, CNetwork& network, std::string name);
    void redo() override;
    void undo() override;
    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    EditTarget m_Target;
    CNetwork& m_Network;
    std::string m_strOld;
    std::string m_strNew;
};

// One value (serial number, building type, aggregation flag) given to one or several nodes.
class CNodeValueCommand : public QUndoCommand {
public:
    enum class Field { SerialNumber, BuildingType, Aggregation };
    CNodeValueCommand(EditTarget target, Field field, const std::vector<CNetworkNode*>& nodes, int value);
    void redo() override;
    void undo() override;
    // Serial numbers are typed digit by digit: those of one node in a row make one step.
    int id() const override { return m_Field == Field::SerialNumber ? 2 : -1; }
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

// A node's metadata record, as the form or the grid writes it.
class CMetadataCommand : public QUndoCommand {
public:
    CMetadataCommand(EditTarget target, CNetworkNode& node, CMetaDataOb record);
    void redo() override { apply(m_New); }
    void undo() override { apply(m_Old); }

private:
    void apply(const CMetaDataOb& record);

    EditTarget m_Target;
    CNetworkNode& m_Node;
    CMetaDataOb m_Old;
    CMetaDataOb m_New;
};
