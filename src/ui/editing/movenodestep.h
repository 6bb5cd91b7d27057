/*
 * Declares an undo step that keeps both ends of a move, each as a network and a position, so
 * either can be restored.
 */
#pragma once
#include <QUndoCommand>

#include "map/mapedits.h"
#include "ui/editing/edittarget.h"

// A node at a new place (a dragged marker).
class CMoveNodeStep : public QUndoCommand {
public:
    CMoveNodeStep(EditTarget target, CNetworkNode& node, CNetwork& network, const MarkerPosition& to);
    void redo() override;
    void undo() override;

private:
    EditTarget m_Target;
    CNetworkNode& m_Node;
    // Null when the node belonged to no network at construction; undo checks for this.
    CNetwork* m_pFromNetwork;
    CNetwork& m_ToNetwork;
    MarkerPosition m_From;
    MarkerPosition m_To;
};
