#pragma once
#include <array>

#include <armadillo>

#include "engine/simulationparameters.h"

// Bit error rate of the radio at 0, 0.5, ... 11.5 dB signal-to-noise ratio.
inline constexpr std::array<double, 24> BerTable = {0.5,   0.5,   0.5,   0.5,   0.5,   0.4,   0.3,   0.2,
                                                    0.1,   0.06,  0.03,  0.005, 7e-4,  3e-5,  5e-7,  8e-9,
                                                    2e-11, 5e-14, 1e-16, 1e-18, 1e-21, 3e-24, 1e-27, 8e-31};

inline constexpr double kPacketBits = 1016.0;
inline constexpr double kThermalNoiseDbmPerHz = -174.0;

// Noise level over the channel bandwidth, in dBm.
double noiseLevelDbm(double bandwidthHz);
// log10 of the bit error rate at `snrDb`, linear between the table points and extrapolated along
// the last segment beyond 11.5 dB; below 0 dB (or not a number) the first point.
double InterpolateLinear(double snrDb);
// Signal-to-noise ratio in dB of every directed pair at full transmit power.
arma::mat snrMatrixDb(const arma::mat& channelMatrix, const SimulationParameters& params);
// Expected transmission count of every directed pair: 1 for a perfect link, +inf for none. A
// symmetric channel (as every channel matrix is) is worked out pair by pair by up to `threads`
// threads.
arma::mat ComputeLinkMetrics(const arma::mat& channelMatrix, const SimulationParameters& params,
                             unsigned threads = 1);
// The link metric belonging to one signal-to-noise ratio.
double linkMetricFromSnr(double snrDb);

// The link metric of one channel gain, as ComputeLinkMetrics works out each pair of a symmetric
// channel, given the noise level of the bandwidth.
double linkMetricOfGain(double gain, double noiseDbm, const SimulationParameters& params);
