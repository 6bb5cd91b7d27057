/*
 * Passes each edit straight to the document, unpacking the marker's position on the way.
 */
#include "map/mapedits.h"

#include "model/network.h"
#include "model/veloradoc.h"

// The document's result is handed on as it is, so a refused node reaches the caller as null.
CNetworkNode* CMapEdits::PlaceNode(CVeloraDoc& doc, CNetwork& network, int index, const MarkerPosition& at)
{
    return doc.AddNode(network, index, at.latitude, at.longitude, at.worldX, at.worldY);
}

void CMapEdits::MoveNode(CVeloraDoc& doc, CNetworkNode& node, CNetwork& network, const MarkerPosition& at)
{
    doc.MoveNode(node, network, at.latitude, at.longitude, at.worldX, at.worldY);
}

void CMapEdits::DeleteNode(CVeloraDoc& doc, CNetwork& network, int index)
{
    doc.RemoveNode(network, index);
}

// The setter takes the wanted state, so the current flag is read and inverted here.
void CMapEdits::ToggleNodeType(CVeloraDoc& doc, CNetworkNode& node)
{
    // The flag alone: the page's toggle leaves the modified flag as it was.
    doc.SetNodeAggregation(node, !node.aggregation());
}
