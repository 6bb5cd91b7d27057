#include "analysis/calibration.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

#include "analysis/comparison.h"
#include "analysis/modelmetrics.h"
#include "analysis/reportedsnr.h"
#include "engine/channelmodel.h"
#include "engine/linkmetrics.h"
#include "engine/simulationinputs.h"
#include "engine/simulationparameters.h"
#include "model/network.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::size_t kUnknowns = kBuildingTypeCount + 1; // the attenuations, then the exponent
constexpr std::size_t kExponent = kBuildingTypeCount;
using Parameters = std::array<double, kUnknowns>;
// A faint pull towards the nominal model, so that a parameter the reports say nothing about keeps
// its value instead of leaving the normal equations singular.
constexpr double kRidge = 1e-6;
constexpr int kMaxIterations = 100;

// What the file says about the SNR of a pair, in dB: it lies between `low` and `high` (either may be
// infinite). The model's SNR of the pair is `constant + row * parameters`.
struct Observation {
    double low;
    double high;
    double constant;
    Parameters row;
};

// The model's SNR of each node pair as a linear function of the free parameters.
class PairModel {
public:
    explicit PairModel(const SimulationInputs& in) : m_In(in)
    {
        const SimulationParameters params = makeSimulationParameters(in.bandwidthHz);
        m_Base = 10 * std::log10(params.maxTxPowerMw) - noiseLevelDbm(in.bandwidthHz) + params.snrOffsetDb
                 - freeSpaceLossAt1m();
    }

    // False for coincident nodes, whose SNR no parameter changes.
    bool linear(int i, int k, Observation& o) const
    {
        const auto a = static_cast<arma::uword>(i);
        const auto b = static_cast<arma::uword>(k);
        const double d = std::hypot(m_In.nodePositions(a, 0) - m_In.nodePositions(b, 0),
                                    m_In.nodePositions(a, 1) - m_In.nodePositions(b, 1));
        if (!(d > 0))
            return false;
        const double distanceDb = 10 * std::log10(d);
        o.row.fill(0.0);
        o.constant = m_Base;
        for (const double type : {m_In.nodeTypes(a), m_In.nodeTypes(b)})
            if (type >= 0 && type < kBuildingTypeCount)
                o.row[static_cast<std::size_t>(type)] -= 1.0;
        // The exponent is a free parameter only where the pair rule uses the model's.
        const ChannelPairRule rule = channelPairRule(m_In.nodeTypes(a), m_In.nodeTypes(b), 0.0);
        o.constant -= rule.extraLossDb;
        if (rule.roofPair)
            o.constant -= rule.exponent * distanceDb;
        else
            o.row[kExponent] = -distanceDb;
        return true;
    }

private:
    const SimulationInputs& m_In;
    double m_Base = 0.0;
};

Parameters toArray(const ChannelParameters& p)
{
    Parameters v{};
    std::copy(p.buildingAttenuationDb.begin(), p.buildingAttenuationDb.end(), v.begin());
    v[kExponent] = p.pathLossExponent;
    return v;
}

ChannelParameters fromArray(const Parameters& v)
{
    ChannelParameters p;
    std::copy(v.begin(), v.begin() + kBuildingTypeCount, p.buildingAttenuationDb.begin());
    p.pathLossExponent = v[kExponent];
    return p;
}

// The SNR interval of each reported metric, worked out once per value: most reports share a few.
class IntervalCache {
public:
    const SnrInterval& of(std::int32_t metric128)
    {
        const auto found = m_Intervals.find(metric128);
        if (found != m_Intervals.end())
            return found->second;
        return m_Intervals.emplace(metric128, snrOfReportedMetric(metric128)).first->second;
    }

private:
    std::unordered_map<std::int32_t, SnrInterval> m_Intervals;
};

// The SNR bound that a device's silence about a neighbour gives when its list may have been cut
// off: the neighbour is no better than the worst one it reports.
double cutOffBound(const DIDevice& device, IntervalCache& intervals)
{
    std::int32_t worst = 0;
    for (const DIHeardNode& h : device.heard)
        worst = std::max(worst, h.metric);
    return worst < 128 ? kInf : intervals.of(worst).high;
}

std::vector<Observation> observations(const CNetwork& network, const DIMeasurements& di, int& links)
{
    const SimulationInputs in = buildSimulationInputs(network);
    const PairModel model(in);
    IntervalCache intervals;
    std::vector<double> cutOff;
    for (const DIDevice& device : di.devices)
        cutOff.push_back(cutOffBound(device, intervals));
    std::vector<Observation> list;
    links = 0;
    const auto add = [&](int i, int k, double low, double high) {
        Observation o{low, high, 0.0, {}};
        if ((std::isfinite(low) || std::isfinite(high)) && model.linear(i, k, o))
            list.push_back(o);
    };
    const double unreportable = unreportableSnrLimitDb();
    di.forEachKnownPair([&](int i, int k, const DIHeardNode* ik, const DIHeardNode* ki) {
        for (const DIHeardNode* h : {ik, ki}) {
            if (!h || h->metric < 128)
                continue;
            ++links;
            const SnrInterval& snr = intervals.of(h->metric);
            add(i, k, snr.low, snr.high);
        }
        if (ik || ki)
            return;
        if (di.silenceMeansUnheard(i, k))
            add(i, k, -kInf, unreportable);
        else
            add(i, k, -kInf,
                std::min(cutOff[static_cast<std::size_t>(i)], cutOff[static_cast<std::size_t>(k)]));
    });
    return list;
}

double dot(const Parameters& a, const Parameters& b)
{
    double sum = 0.0;
    for (std::size_t p = 0; p < kUnknowns; ++p)
        sum += a[p] * b[p];
    return sum;
}

// How far the model's SNR at `theta` lies outside the observation's interval (signed towards
// it), 0 inside.
double residual(const Observation& o, const Parameters& theta)
{
    const double snr = o.constant + dot(o.row, theta);
    return snr < o.low ? o.low - snr : snr > o.high ? o.high - snr : 0.0;
}

double objective(const std::vector<Observation>& obs, const Parameters& theta, const Parameters& nominal)
{
    double sum = 0.0;
    for (std::size_t p = 0; p < kUnknowns; ++p)
        sum += kRidge * (theta[p] - nominal[p]) * (theta[p] - nominal[p]);
    for (const Observation& o : obs) {
        const double r = residual(o, theta);
        sum += r * r;
    }
    return sum;
}

using Flags = std::array<bool, kUnknowns>;

// What a calibration file may hold of each parameter.
constexpr double lowestOf(std::size_t p)
{
    return p == kExponent ? kLowestPathLossExponent : kLowestAttenuationDb;
}

constexpr double highestOf(std::size_t p)
{
    return p == kExponent ? kHighestPathLossExponent : kHighestAttenuationDb;
}

// The minimum of the quadratic in which every observation broken at `theta` pulls the model's SNR
// to the interval end it broke; the parameters not in `free` keep their value in `held`.
Parameters solveBroken(const std::vector<Observation>& obs, const Parameters& theta,
                       const Parameters& nominal, const Flags& free, const Parameters& held)
{
    arma::mat::fixed<kUnknowns, kUnknowns> normal(arma::fill::zeros);
    arma::vec::fixed<kUnknowns> rhs(arma::fill::zeros);
    for (arma::uword p = 0; p < kUnknowns; ++p) {
        normal(p, p) = kRidge;
        rhs(p) = kRidge * nominal[p];
    }
    for (const Observation& o : obs) {
        const double r = residual(o, theta);
        if (r == 0.0)
            continue;
        const double target = r > 0 ? o.low : o.high;
        for (arma::uword p = 0; p < kUnknowns; ++p) {
            rhs(p) += o.row[p] * (target - o.constant);
            for (arma::uword q = 0; q < kUnknowns; ++q)
                normal(p, q) += o.row[p] * o.row[q];
        }
    }
    for (arma::uword p = 0; p < kUnknowns; ++p)
        if (!free[p]) {
            rhs -= normal.col(p) * held[p];
            normal.row(p).zeros();
            normal.col(p).zeros();
            normal(p, p) = 1.0;
            rhs(p) = held[p];
        }
    arma::vec solution;
    if (!arma::solve(solution, normal, rhs, arma::solve_opts::likely_sympd))
        return theta;
    Parameters next{};
    std::copy(solution.begin(), solution.end(), next.begin());
    return next;
}

// The minimum of that quadratic within what a calibration may hold: a parameter whose minimum
// lies beyond a limit is held at the limit and the others are solved again.
Parameters solveWithinLimits(const std::vector<Observation>& obs, const Parameters& theta,
                             const Parameters& nominal, const Flags& free)
{
    Flags open = free;
    Parameters held = nominal;
    for (;;) {
        const Parameters solution = solveBroken(obs, theta, nominal, open, held);
        bool within = true;
        for (std::size_t p = 0; p < kUnknowns; ++p)
            if (open[p] && !(solution[p] >= lowestOf(p) && solution[p] <= highestOf(p))) {
                open[p] = within = false;
                held[p] = solution[p] < lowestOf(p) ? lowestOf(p) : highestOf(p);
            }
        if (within)
            return solution;
    }
}

// Minimises the sum of the squared distances of the model's SNRs from their intervals within what
// a calibration may hold. Each step solves the quadratic of the observations broken so far and
// goes as far towards its minimum as lowers the sum, until nothing changes.
Parameters fit(const std::vector<Observation>& obs, const Parameters& nominal, const Flags& free)
{
    Parameters theta = nominal;
    double current = objective(obs, theta, nominal);
    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        const Parameters target = solveWithinLimits(obs, theta, nominal, free);
        Parameters next = target;
        double value = objective(obs, next, nominal);
        for (double step = 0.5; value > current && step > 1e-6; step *= 0.5) {
            for (std::size_t p = 0; p < kUnknowns; ++p)
                next[p] = theta[p] + step * (target[p] - theta[p]);
            value = objective(obs, next, nominal);
        }
        if (value > current)
            break;
        double moved = 0.0;
        for (std::size_t p = 0; p < kUnknowns; ++p)
            moved = std::max(moved, std::abs(next[p] - theta[p]));
        theta = next;
        current = value;
        if (moved < 1e-9)
            break;
    }
    // A step between two points within the limits stays there, up to the last bit of rounding.
    for (std::size_t p = 0; p < kUnknowns; ++p)
        theta[p] = std::clamp(theta[p], lowestOf(p), highestOf(p));
    return theta;
}

} // namespace

ModelAgreement modelAgreement(const CNetwork& network, const DIMeasurements& di,
                              const ChannelParameters& channel)
{
    const LinkComparison links = compareLinks(di, modelLinkMetrics(network, channel));
    return {links.agreement(), links.medianAbsLog2Ratio};
}

CalibrationResult calibrateChannel(const CNetwork& network, const DIMeasurements& di)
{
    CalibrationResult result;
    result.nominal = nominalChannelParameters(network.frequencyBand());
    Flags free{};
    free[kExponent] = true;
    const std::vector<Observation> obs = observations(network, di, result.links);
    for (int i = 0; i < network.nodeCount(); ++i) {
        const int type = network.node(i)->buildingType();
        if (type >= 0 && type < kBuildingTypeCount)
            result.used[static_cast<std::size_t>(type)] = free[static_cast<std::size_t>(type)] = true;
    }
    const Parameters fitted = fit(obs, toArray(result.nominal), free);
    result.parameters = fromArray(fitted);
    for (std::size_t p = 0; p < kUnknowns; ++p) {
        const bool atLimit = free[p] && (fitted[p] == lowestOf(p) || fitted[p] == highestOf(p));
        (p == kExponent ? result.exponentAtLimit : result.attenuationAtLimit[p]) = atLimit;
    }
    result.before = modelAgreement(network, di, result.nominal);
    result.after = modelAgreement(network, di, result.parameters);
    return result;
}
