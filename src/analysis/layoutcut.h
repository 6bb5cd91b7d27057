#pragma once
#include <vector>

#include <armadillo>

#include "common/resultstable.h"
#include "engine/simulationinputs.h"

class CNetwork;

// A layout as the robustness check of a run sees it: the same inputs, channel, link metrics and
// minimal cut that simulating the network computes.
struct LayoutCut {
    ChannelParameters channel; // the channel model the layout was worked out on
    SimulationInputs inputs;
    arma::mat channelMatrix;
    arma::mat linkMetrics;
    CutEdgeList cut;
};

// Works the layout out on `threads` threads, on the channel model `channel` (a calibration's) or
// the nominal model of the network's band; the network needs two nodes and no empty slots
// (std::invalid_argument otherwise).
LayoutCut layoutCutOf(const CNetwork& network, const ChannelParameters& channel, unsigned threads = 1);
LayoutCut layoutCutOf(const CNetwork& network, unsigned threads = 1);

// One flag per node: set for the nodes outside the largest part that the cut's edges separate,
// where a repair has to add links.
std::vector<char> weakPartOf(const arma::mat& linkMetrics, const CutEdgeList& cut);
