#pragma once
#include <armadillo>

// Free-space loss at 1 m for 869 MHz, in dB.
double freeSpaceLossAt1m();

#include "engine/channelparameters.h"
#include "model/buildingtype.h"

// The pairs of two roof antennas see each other over the roofs: their path loss grows with this
// exponent and has no building's extra loss. Every other pair has the model's exponent, which a
// calibration may change, and this extra loss.
inline constexpr double kRoofPairExponent = 3.0;
inline constexpr double kBuildingPairExtraLossDb = 8.0;

// How the mountings of a pair shape its path loss beyond the two nodes' attenuations:
// pathLoss = exponent * 10 log10(d) + fspl(1 m) + extraLossDb. Building types are passed as the
// engine keeps them (as numbers).
struct ChannelPairRule {
    bool roofPair; // both roof antennas: the exponent is fixed, not the model's
    double exponent;
    double extraLossDb;
};

inline ChannelPairRule channelPairRule(double typeA, double typeB, double pathLossExponent)
{
    constexpr double roof = BuildingRoofAntenna;
    if (typeA == roof && typeB == roof)
        return {true, kRoofPairExponent, 0.0};
    return {false, pathLossExponent, kBuildingPairExtraLossDb};
}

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
