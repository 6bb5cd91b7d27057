/*
 * Measures how far the model's links and the planned routes match what the devices report.
 * compareLinks goes over the single reports for the metric ratios, then over the known pairs for
 * the usable verdicts, judging both directions together. compareRoutes sets the plan beside the
 * routes realRoutes derives from the parents. Device indices, node numbers and matrix rows must
 * share one numbering.
 */
#include "analysis/comparison.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/reportedsnr.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

double LinkComparison::agreement() const
{
    return pairsKnown == 0 ? 1.0 : static_cast<double>(pairsAgreeing) / pairsKnown;
}

double quantile(std::vector<double> values, double q)
{
    if (values.empty())
        return kNaN;
    std::sort(values.begin(), values.end());
    // With four values and q = 0.9 this is 2.7: the third value plus 0.7 of the step to the
    // fourth. The cap on the upper rank keeps q = 1 inside the list.
    const double at = q * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (at - static_cast<double>(below)) * (values[above] - values[below]);
}

LinkComparison compareLinks(const DIMeasurements& di, const arma::mat& predictedMetrics)
{
    LinkComparison result;
    std::vector<double> ratios;
    for (std::size_t i = 0; i < di.devices.size(); ++i)
        for (const DIHeardNode& h : di.devices[i].heard) {
            const double predicted = predictedMetrics(i, static_cast<arma::uword>(h.node));
            result.items.push_back({static_cast<int>(i), h.node, predicted, h.value()});
            if (!reportable(predicted)) {
                ++result.onlyMeasured;
                continue;
            }
            ++result.bothUsable;
            // A zero would divide by zero. The absolute logarithm treats both directions alike: 4
            // against 2 and 1 against 2 both give 1.
            if (h.value() > 0)
                ratios.push_back(std::abs(std::log2(predicted / h.value())));
        }
    result.medianAbsLog2Ratio = quantile(ratios, 0.5);
    result.p90AbsLog2Ratio = quantile(ratios, 0.9);

    di.forEachKnownPair([&](int i, int k, const DIHeardNode* ik, const DIHeardNode* ki) {
        const bool measuredUsable = ik || ki;
        if (!measuredUsable && !di.silenceMeansUnheard(i, k))
            return;
        const auto a = static_cast<arma::uword>(i);
        const auto b = static_cast<arma::uword>(k);
        // The smaller metric decides, so one usable direction is enough, just as one report is
        // enough on the measured side.
        const bool predictedUsable = reportable(std::min(predictedMetrics(a, b), predictedMetrics(b, a)));
        ++result.pairsKnown;
        if (predictedUsable == measuredUsable)
            ++result.pairsAgreeing;
        else if (predictedUsable)
            ++result.onlyPredicted;
    });
    return result;
}

std::vector<NodeRoute> realRoutes(const DIMeasurements& di)
{
    const std::size_t n = di.devices.size();
    std::vector<NodeRoute> routes(n);
    for (std::size_t d = 0; d < n; ++d) {
        const DIDevice& device = di.devices[d];
        if (!device.hasLine)
            continue;
        routes[d].parent = device.parent;
        // Follow the parents; a chain longer than the node count runs in a circle.
        int hops = 0;
        std::size_t v = d;
        while (hops <= static_cast<int>(n)) {
            const DIDevice& at = di.devices[v];
            // Must come before the step to the parent, since a negative parent cannot serve as an
            // index. An aggregation node needs no parent and ends its own chain at 0 hops.
            if (!at.hasLine || (at.parent < 0 && !at.aggregation)) {
                hops = -1;
                break;
            }
            if (at.aggregation)
                break;
            v = static_cast<std::size_t>(at.parent);
            ++hops;
        }
        // With three devices, two naming each other as parent, the loop ends at 4 hops and the
        // result is -1.
        routes[d].hops = hops > static_cast<int>(n) ? -1 : hops;
    }
    return routes;
}

RouteComparison compareRoutes(const DIMeasurements& di, const std::vector<NodeRoute>& planned)
{
    const std::vector<NodeRoute> real = realRoutes(di);
    RouteComparison result;
    // Stops at the shorter list, so devices without a planned route are not compared.
    for (std::size_t d = 0; d < real.size() && d < planned.size(); ++d) {
        if (!di.devices[d].hasLine)
            continue;
        ++result.compared;
        const bool parent = planned[d].parent == real[d].parent;
        const bool hops = planned[d].hops == real[d].hops;
        result.sameParent += parent;
        result.sameHops += hops;
        result.devices.push_back({static_cast<int>(d), planned[d], real[d]});
        if (!parent || !hops)
            result.differing.push_back(result.devices.back());
    }
    return result;
}
