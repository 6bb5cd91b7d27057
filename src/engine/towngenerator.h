#pragma once
#include <memory>

class CNetwork;

// How a generated town looks.
struct TownLayout {
    int nodeCount = 50;
    int flaggedCount = 5;    // nodes marked as aggregation nodes
    unsigned seed = 1;       // the same seed always gives the same town
    double blockMetres = 80; // street spacing
    double centreLatitude = 48.137;
    double centreLongitude = 11.575;
};

// A network of houses along a square street grid whose size grows with the node count, so that the
// node density stays that of a small town. Building types are mixed as in a residential area; the
// flagged nodes are spread over the town.
std::unique_ptr<CNetwork> generateTownNetwork(const TownLayout& layout);
