#pragma once

class CNetwork;

// The order in which the configuration pane lists the networks; the project itself keeps them
// sorted by name, so deleting a network and taking that back asks the pane.
class CNetworkOrder {
public:
    virtual ~CNetworkOrder() = default;
    // The network's place among the listed networks, or -1 when it is not listed.
    virtual int networkPosition(const CNetwork& network) const = 0;
    // The network listed after this one, else the one before it, else null.
    virtual CNetwork* neighbourNetwork(const CNetwork& network) const = 0;
    // Moves the network's entry to `position` (at most the end of the list).
    virtual void placeNetwork(CNetwork& network, int position) = 0;
};
