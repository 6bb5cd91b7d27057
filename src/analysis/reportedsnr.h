#pragma once
#include <cstdint>

// What a link metric says about the signal-to-noise ratio of its link. The metric falls strictly
// with the SNR between the edge of usability (+inf below it) and the SNR from which it is exactly 1.

// The largest metric a DI line can carry, in its units of 1/128 a 32-bit number: a weaker link
// cannot be reported, so it counts as unusable wherever model and file are compared.
inline constexpr double kLargestReportableMetric = 2147483647.0 / 128.0;

// The SNR in dB at which the link metric is `metric`, for 1 < metric < +inf.
double snrForLinkMetric(double metric);
// The SNR in dB below which a link's metric is too large to be reported.
double unreportableSnrLimitDb();
// Whether a metric is one a DI-file can report.
inline bool reportable(double metric)
{
    return metric <= kLargestReportableMetric;
}

// The SNR interval in dB that a reported metric (in units of 1/128, so rounded to 1/128) stands
// for. `low` is -inf and `high` +inf where the report gives no bound on that side; `point` is the
// SNR of the reported value itself when it lies on the falling part of the curve, else NaN.
struct SnrInterval {
    double low;
    double high;
    double point;
};
SnrInterval snrOfReportedMetric(std::int32_t metric128);
