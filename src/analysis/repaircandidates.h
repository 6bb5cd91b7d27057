#pragma once
#include <cmath>
#include <memory>
#include <vector>

#include "analysis/layoutcut.h"
#include "model/buildingtype.h"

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
    // How far a new node stays from every other node, in metres; infinite for another mounting.
    double clearanceMetres = INFINITY;
};

// Some of a network's nodes: every one, or those listed in ascending order.
struct NodeChoice {
    bool all = false;
    std::vector<int> nodes;

    static NodeChoice every() { return {true, {}}; }
    static NodeChoice none() { return {}; }
    bool contains(int node) const;
};

// The changes a planner can make. A meter stays where it is, so by default a node may get an
// external antenna but no other room; a node the search adds keeps the mounting it is placed with.
struct RepairKinds {
    std::vector<int> relayMountings = relayMountingTypes(); // none: no relays
    NodeChoice antennas = NodeChoice::every();              // nodes that may get an external antenna
    NodeChoice mountings = NodeChoice::none();              // nodes that may get any other mounting

    // The mountings node `node`, now mounted as `current`, may get, ascending.
    std::vector<int> mountingsFor(int node, int current) const;
};

// How the search places new nodes.
struct RelayPlacement {
    double minSpacingMetres = 15.0; // no new node closer than this to another node
    unsigned sources = 6;           // weak nodes nearest the well-connected part that get relays
    unsigned targets = 2;           // well-connected nodes each of those is joined towards
};

// The changes of the kinds allowed worth trying on a layout whose cut is too small: mountings that
// (by the link budget) give a node a good link across the cut or to a weak node, and relays on the
// way from the weak nodes nearest the well-connected part towards it. In node order, mountings
// before relays; up to `threads` threads share the nodes.
std::vector<RepairChange> repairCandidates(const CNetwork& network, const LayoutCut& layout,
                                           const std::vector<arma::uword>& weak, const RepairKinds& kinds,
                                           const RelayPlacement& placement, unsigned threads = 1);

// The relay node a NewNode change adds to the network: no customer, no aggregation flag, the
// network's next unique name. Not yet in the network.
std::unique_ptr<CNetworkNode> relayNode(const CNetwork& network, const RepairChange& change);

// Makes the change in the network; a new node is appended.
void applyRepairChange(CNetwork& network, const RepairChange& change);
