#pragma once

class CNetwork;
class CNetworkNode;
class CVeloraDoc;

// A marker's place as the page reports it: the geographic position and its world coordinates.
struct MarkerPosition {
    double latitude = 0.0;
    double longitude = 0.0;
    double worldX = 0.0;
    double worldY = 0.0;
};

// The model changes the planning page asks for. These defaults change the document directly;
// the main window hands the view an implementation that makes each change one undoable step.
// The page has already moved, placed or flipped its own marker; a deleted node's marker goes
// with the marker update that follows the document.
class CMapEdits {
public:
    virtual ~CMapEdits() = default;

    // A new marker at `index` (the end of the marker list): its node, or null when refused.
    virtual CNetworkNode* PlaceNode(CVeloraDoc& doc, CNetwork& network, int index, const MarkerPosition& at);
    // A dragged marker: its node takes the new place.
    virtual void MoveNode(CVeloraDoc& doc, CNetworkNode& node, CNetwork& network, const MarkerPosition& at);
    // The node of marker `index` goes.
    virtual void DeleteNode(CVeloraDoc& doc, CNetwork& network, int index);
    // Flips the node's aggregation flag; the page flips the marker's icon itself.
    virtual void ToggleNodeType(CVeloraDoc& doc, CNetworkNode& node);
};
