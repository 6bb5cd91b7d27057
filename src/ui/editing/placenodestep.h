#pragma once
#include <QUndoCommand>
#include <memory>

#include "map/mapedits.h"
#include "ui/editing/edittarget.h"

// A marker placed on the planning map: its node at the marker's index.
class CPlaceNodeStep : public QUndoCommand {
public:
    CPlaceNodeStep(EditTarget target, CNetwork& network, int index, const MarkerPosition& at);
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
