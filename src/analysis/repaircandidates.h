#pragma once
#include <memory>
#include <vector>

#include "analysis/layoutcut.h"

class CNetwork;
class CNetworkNode;

// One change to a layout: another mounting for an existing node, or a new relay node.
struct RepairChange {
    enum class Kind { BuildingType, NewNode };
    Kind kind = Kind::BuildingType;
    int node = -1;        // the node that changes, or the index a new node gets when appended
    int buildingType = 0; // the mounting after the change
    double latitude = 0.0;
    double longitude = 0.0;
};

// How the search places new nodes.
struct RelayPlacement {
    double minSpacingMetres = 5.0; // no new node closer than this to an existing one
    unsigned sources = 6;          // weak nodes nearest the well-connected part that get relays
    unsigned targets = 2;          // well-connected nodes each of those is joined towards
};

// The changes worth trying on a layout whose cut is too small: mountings that (by the link budget)
// give a node a good link across the cut or to a weak node, and relays on the way from the weak
// nodes nearest the well-connected part towards it. In node order, mountings before relays; up to
// `threads` threads share the nodes.
std::vector<RepairChange> repairCandidates(const CNetwork& network, const LayoutCut& layout,
                                           const std::vector<arma::uword>& weak,
                                           const RelayPlacement& placement, unsigned threads = 1);

// The relay node a NewNode change adds to the network: no customer, no aggregation flag, the
// network's next unique name. Not yet in the network.
std::unique_ptr<CNetworkNode> relayNode(const CNetwork& network, const RepairChange& change);

// Makes the change in the network; a new node is appended.
void applyRepairChange(CNetwork& network, const RepairChange& change);
