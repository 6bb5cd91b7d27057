#pragma once
#include <string>
#include <vector>

#include <armadillo>

#include "analysis/batteryprofile.h"

class CNetwork;

// What one node carries in a result: the traffic it sends for others, its time on air and the
// battery life that gives.
struct NodeLoad {
    arma::uword node = 0;
    std::string name;
    int forwardedFor = 0;           // nodes whose traffic it passes on over the radio
    double sentBitsPerSecond = 0.0; // its own traffic and what it forwards
    double packetsPerHour = 0.0;    // sent packets of the profile's length
    double transmitShare = 0.0;     // share of time on air sending, retransmissions included
    double receiveShare = 0.0;      // share of time receiving from the nodes routed through it
    double batteryYears = 0.0;
    bool overDutyCycle = false;
};

// The load of every node of a result row from its link flows (bit/s from the sink side towards the
// node, so a node sends what flows into it), the link metrics (expected transmissions per packet) and
// the rate each link gets when it has a slot to itself at full power, worked out from the network's
// channel. Aggregation nodes send nothing over the radio.
std::vector<NodeLoad> computeNodeLoad(const CNetwork& network, const arma::mat& linkMetrics,
                                      const arma::sp_mat& linkFlows, const BatteryProfile& profile,
                                      double dutyCycleLimit = kDefaultDutyCycleLimit);

// Indices into `loads` ordered by transmit share, largest first (ties in node order).
std::vector<std::size_t> mostLoaded(const std::vector<NodeLoad>& loads);
