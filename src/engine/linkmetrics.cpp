/*
 * Converts channel gains into link metrics: gain to received power, to SNR in dB, to a bit error
 * rate interpolated from a table, to a packet error rate, and finally to the expected number of
 * transmissions per delivered packet. A symmetric channel matrix takes a threaded path that
 * computes one triangle and mirrors it; other matrices go through snrMatrixDb on the calling
 * thread.
 */
#include "engine/linkmetrics.h"

#include <cmath>

#include "engine/parallel.h"

namespace {

struct InterpolationGrid {
    std::array<double, BerTable.size()> x{};
    std::array<double, BerTable.size()> y{};
};

const InterpolationGrid& grid()
{
    // Built once on first use; C++ guarantees that this is safe even when several workers get here
    // together.
    static const InterpolationGrid g = [] {
        InterpolationGrid built;
        for (size_t k = 0; k < BerTable.size(); ++k) {
            // Up to rounding this is 0.5 * k, so the table is read in half-dB steps from 0 dB.
            built.x[k] = 10 * std::log10(std::pow(10.0, 0.5 * static_cast<double>(k) / 10));
            built.y[k] = std::log10(BerTable[k]);
        }
        return built;
    }();
    return g;
}

// Fewer columns than this are not worth a thread of their own.
constexpr arma::uword kColumnsPerThread = 32;

} // namespace

double noiseLevelDbm(double bandwidthHz)
{
    return std::log10(bandwidthHz) * 10 + kThermalNoiseDbmPerHz;
}

double InterpolateLinear(double v)
{
    const auto& [x, y] = grid();
    const size_t last = x.size() - 1;
    size_t m = 0;
    for (double xk : x)
        if (xk <= v)
            ++m;
    // m counts the grid points not above v. None means v lies below the table, is -inf (zero gain)
    // or is NaN, and the first value is held. Past the end the last segment is extended. In
    // between, v = 1.2 gives m = 3 and lies 0.4 of the way from x[2] = 1.0 to x[3] = 1.5.
    if (m == 0)
        return y[0];
    if (m == x.size())
        return ((y[last] - y[last - 1]) * (v - x[last])) / (x[last] - x[last - 1]) + y[last];
    return ((v - x[m - 1]) * (y[m] - y[m - 1])) / (x[m] - x[m - 1]) + y[m - 1];
}

arma::mat snrMatrixDb(const arma::mat& channelMatrix, const SimulationParameters& params)
{
    const double noiseDbm = noiseLevelDbm(params.bandwidthHz);
    const arma::mat received = channelMatrix * params.maxTxPowerMw;
    return arma::log10(received) * 10 - noiseDbm + params.snrOffsetDb;
}

double linkMetricFromSnr(double snrDb)
{
    const double ber = std::pow(10.0, InterpolateLinear(snrDb));
    const double per = 1 - std::pow(1 - ber, kPacketBits);
    // A packet success probability of 0.5 gives 2; when per rounds to 1 the result is +inf, which
    // routing treats as a missing link.
    return 1 / (1 - per);
}

double linkMetricOfGain(double gain, double noiseDbm, const SimulationParameters& params)
{
    const double received = gain * params.maxTxPowerMw;
    const double snrDb = std::log10(received) * 10 - noiseDbm + params.snrOffsetDb;
    return linkMetricFromSnr(snrDb);
}

namespace {

bool isSymmetric(const arma::mat& m)
{
    if (m.n_rows != m.n_cols)
        return false;
    for (arma::uword j = 0; j < m.n_cols; ++j)
        for (arma::uword i = j + 1; i < m.n_rows; ++i)
            if (!(m.at(i, j) == m.at(j, i)))
                return false;
    return true;
}

// A symmetric channel gives a symmetric metric matrix: each pair is worked out once, with the
// steps snrMatrixDb and linkMetricFromSnr take for every entry, and mirrored.
arma::mat symmetricLinkMetrics(const arma::mat& channelMatrix, const SimulationParameters& params,
                               unsigned threads)
{
    const arma::uword n = channelMatrix.n_cols;
    const double noiseDbm = noiseLevelDbm(params.bandwidthHz);
    arma::mat metrics(n, n);
    const unsigned workers = threadsFor(threads, n, kColumnsPerThread);
    runOnThreads(workers, [&](unsigned t) {
        // Column j has j + 1 entries to compute, so dealing columns out in turn evens the load,
        // and no two workers write the same column.
        for (arma::uword j = t; j < n; j += workers)
            for (arma::uword i = 0; i <= j; ++i)
                metrics.at(i, j) = linkMetricOfGain(channelMatrix.at(i, j), noiseDbm, params);
    });
    // Reads columns of all workers, so it must wait until they have finished.
    for (arma::uword j = 0; j < n; ++j)
        for (arma::uword i = j + 1; i < n; ++i)
            metrics.at(i, j) = metrics.at(j, i);
    return metrics;
}

} // namespace

arma::mat ComputeLinkMetrics(const arma::mat& channelMatrix, const SimulationParameters& params,
                             unsigned threads)
{
    if (isSymmetric(channelMatrix))
        return symmetricLinkMetrics(channelMatrix, params, threads);
    arma::mat metrics = snrMatrixDb(channelMatrix, params);
    metrics.transform([](double snr) { return linkMetricFromSnr(snr); });
    return metrics;
}
