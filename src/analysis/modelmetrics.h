#pragma once
#include <armadillo>

#include "engine/channelparameters.h"

class CNetwork;

// The link metrics the channel model with `channel` predicts for every pair of the network's
// nodes, as a simulation run computes them. The network must be one a run accepts.
arma::mat modelLinkMetrics(const CNetwork& network, const ChannelParameters& channel);
