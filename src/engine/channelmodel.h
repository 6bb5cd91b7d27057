#pragma once
#include <armadillo>

// Free-space loss at 1 m for 869 MHz, in dB.
double freeSpaceLossAt1m();

#include "engine/channelparameters.h"

// Linear power gain between every pair of nodes (log-distance path loss at 869 MHz plus the
// building attenuations); symmetric with a zero diagonal. Up to `threads` threads share the rows.
// `pathLossExponent` applies to the pairs that are not both roof antennas.
arma::mat ComputeChannelMatrix(const arma::mat& nodePositions, const arma::vec& nodeAttenuations,
                               const arma::vec& nodeTypes, unsigned threads = 1,
                               double pathLossExponent = kNominalPathLossExponent);

// The gain between nodes i < j as ComputeChannelMatrix works it out, given its free-space loss at
// 1 m: what a change at one node recomputes for its row and column.
double channelGainOfPair(const arma::mat& nodePositions, const arma::vec& nodeAttenuations,
                         const arma::vec& nodeTypes, arma::uword i, arma::uword j, double fspl1m,
                         double pathLossExponent = kNominalPathLossExponent);
