#include "engine/channelmodel.h"

#include <cmath>

#include "engine/parallel.h"

namespace {

constexpr double kCarrierHz = 869000000.0;
// c / (4 pi) with c = 3e8 m/s and pi = 3.14159, as the radio model was calibrated.
constexpr double kLightOver4Pi = 23873261.62866574;
// Fewer rows than this are not worth a thread of their own.
constexpr arma::uword kRowsPerThread = 32;

} // namespace

double freeSpaceLossAt1m()
{
    return 20 * (std::log10(kCarrierHz) - std::log10(kLightOver4Pi));
}

double channelGainOfPair(const arma::mat& nodePositions, const arma::vec& nodeAttenuations,
                         const arma::vec& nodeTypes, arma::uword i, arma::uword j, double fspl1m,
                         double pathLossExponent)
{
    const double dx = nodePositions(i, 0) - nodePositions(j, 0);
    const double dy = nodePositions(i, 1) - nodePositions(j, 1);
    const double d = std::sqrt(dx * dx + dy * dy);
    const ChannelPairRule rule = channelPairRule(nodeTypes(i), nodeTypes(j), pathLossExponent);
    const double pathLoss = std::log10(d) * (rule.exponent * 10) + fspl1m;
    const double loss = ((nodeAttenuations(i) + pathLoss) + nodeAttenuations(j)) + rule.extraLossDb;
    return std::pow(10.0, (0 - loss) / 10);
}

arma::mat ComputeChannelMatrix(const arma::mat& nodePositions, const arma::vec& nodeAttenuations,
                               const arma::vec& nodeTypes, unsigned threads, double pathLossExponent)
{
    const double fspl1m = freeSpaceLossAt1m();
    const arma::uword n = nodePositions.n_rows;
    arma::mat channel(n, n, arma::fill::zeros);
    // Row i fills the pairs (i, j > i) and their mirror images, so rows can be shared out freely.
    const auto fillRow = [&](arma::uword i) {
        for (arma::uword j = i + 1; j < n; ++j)
            channel(i, j) = channel(j, i) =
                channelGainOfPair(nodePositions, nodeAttenuations, nodeTypes, i, j, fspl1m, pathLossExponent);
    };
    const unsigned workers = threadsFor(threads, n, kRowsPerThread);
    runOnThreads(workers, [&](unsigned t) {
        for (arma::uword i = t; i < n; i += workers)
            fillRow(i);
    });
    return channel;
}
