#pragma once
#include <QUndoCommand>
#include <memory>
#include <vector>

#include "map/mapedits.h"
#include "ui/editing/edittarget.h"

// The edit steps that add, move and remove nodes and networks. Each one keeps what it takes out
// of the project, so undo puts back the very same objects at their old places: indices, names,
// serial numbers, coordinates, metadata and tree items. The map pages follow the project.

// A marker placed on the planning map: its node at the marker's index.
class CPlaceNodeCommand : public QUndoCommand {
public:
    CPlaceNodeCommand(EditTarget target, CNetwork& network, int index, const MarkerPosition& at);
    void redo() override;
    void undo() override;
    CNetworkNode* node() const { return m_pNode; }

private:
    EditTarget m_Target;
    CNetwork& m_Network;
    int m_nIndex;
    MarkerPosition m_Position;
    CNetworkNode* m_pNode = nullptr;
    std::unique_ptr<CNetworkNode> m_pTaken;
};

// A node at a new place (a dragged marker).
class CMoveNodeCommand : public QUndoCommand {
public:
    CMoveNodeCommand(EditTarget target, CNetworkNode& node, CNetwork& network, const MarkerPosition& to);
    void redo() override;
    void undo() override;

private:
    EditTarget m_Target;
    CNetworkNode& m_Node;
    CNetwork* m_pFromNetwork;
    CNetwork& m_ToNetwork;
    MarkerPosition m_From;
    MarkerPosition m_To;
};

// One or several nodes deleted, in the given order.
class CDeleteNodesCommand : public QUndoCommand {
public:
    CDeleteNodesCommand(EditTarget target, std::vector<CNetworkNode*> nodes, QUndoCommand* parent = nullptr);
    void redo() override;
    void undo() override;

private:
    struct Taken {
        CNetwork* network;
        int index;
        std::unique_ptr<CNetworkNode> node;
    };
    EditTarget m_Target;
    std::vector<CNetworkNode*> m_Nodes;
    std::vector<Taken> m_Taken;
};

// A network taken out of the project with its nodes. When it was current, the network next to it
// in the tree becomes current; undo brings it back to its place in the tree and makes it current again.
class CDeleteNetworkCommand : public QUndoCommand {
public:
    CDeleteNetworkCommand(EditTarget target, CNetwork& network, QUndoCommand* parent = nullptr);
    void redo() override;
    void undo() override;

private:
    EditTarget m_Target;
    CNetwork* m_pNetwork;
    std::unique_ptr<CNetwork> m_pTaken;
    int m_nTreePosition = -1;
    bool m_bWasCurrent = false;
};

// Nodes read from a table, appended to a network as one step.
class CImportNodesCommand : public QUndoCommand {
public:
    CImportNodesCommand(EditTarget target, CNetwork& network,
                        std::vector<std::unique_ptr<CNetworkNode>> nodes);
    void redo() override;
    void undo() override;

private:
    EditTarget m_Target;
    CNetwork& m_Network;
    std::vector<std::unique_ptr<CNetworkNode>> m_Nodes; // held while the import is undone
    int m_nFirst = 0;
};
