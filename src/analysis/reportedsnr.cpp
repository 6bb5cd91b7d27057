#include "analysis/reportedsnr.h"

#include <cmath>
#include <limits>

#include "engine/linkmetrics.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// The curve is +inf below 4.8 dB and exactly 1 from 12 dB on: the search stays between them.
constexpr double kSearchLowDb = 0.0;
constexpr double kSearchHighDb = 20.0;
constexpr int kBisections = 80;

// The boundary SNR between the metrics above `metric` (lower SNR) and those at or below it.
double boundaryBelow(double metric)
{
    double low = kSearchLowDb;
    double high = kSearchHighDb;
    for (int k = 0; k < kBisections; ++k) {
        const double mid = 0.5 * (low + high);
        if (linkMetricFromSnr(mid) > metric)
            low = mid;
        else
            high = mid;
    }
    return 0.5 * (low + high);
}

} // namespace

double snrForLinkMetric(double metric)
{
    return boundaryBelow(metric);
}

double unreportableSnrLimitDb()
{
    static const double limit = boundaryBelow(kLargestReportableMetric);
    return limit;
}

SnrInterval snrOfReportedMetric(std::int32_t metric128)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    if (metric128 < 128)
        return {-kInf, kInf, kNaN}; // below 1.0 no expected transmission count can be
    const double value = metric128 / 128.0;
    const double upper = (metric128 + 0.5) / 128.0;
    const double lower = (metric128 - 0.5) / 128.0;
    const double low = snrForLinkMetric(upper);
    if (metric128 == 128)
        return {low, kInf, kNaN};
    return {low, snrForLinkMetric(lower), snrForLinkMetric(value)};
}
