#include <gtest/gtest.h>

#include <cmath>

#include "analysis/reportedsnr.h"
#include "engine/linkmetrics.h"

// A reported metric stands for the SNRs whose metric rounds to it in units of 1/128.
TEST(ReportedSnr, IntervalsOfTheMetricsThatRoundToTheReport)
{
    for (const std::int32_t r : {129, 130, 160, 402, 5000, 2000000}) {
        const SnrInterval snr = snrOfReportedMetric(r);
        EXPECT_LT(snr.low, snr.point) << r;
        EXPECT_LT(snr.point, snr.high) << r;
        EXPECT_NEAR(linkMetricFromSnr(snr.point) * 128, r, 1e-6 * r) << r;
        EXPECT_EQ(std::lround(linkMetricFromSnr(snr.low + 1e-9) * 128), r) << r;
        EXPECT_EQ(std::lround(linkMetricFromSnr(snr.high - 1e-9) * 128), r) << r;
    }
    // Exactly 1.0 says only that the SNR lies above the curve's flat end, near 6.75 dB.
    const SnrInterval one = snrOfReportedMetric(128);
    EXPECT_NEAR(one.low, 6.75, 0.01);
    EXPECT_EQ(one.high, INFINITY);
    EXPECT_TRUE(std::isnan(one.point));
    // Below 1 no link can be: the report says nothing.
    EXPECT_EQ(snrOfReportedMetric(0).low, -INFINITY);
    EXPECT_EQ(snrOfReportedMetric(-5).high, INFINITY);
}

TEST(ReportedSnr, EdgeOfWhatAFileCanReport)
{
    const double limit = unreportableSnrLimitDb();
    EXPECT_NEAR(limit, 5.17, 0.01);
    EXPECT_FALSE(reportable(linkMetricFromSnr(limit - 1e-6)));
    EXPECT_TRUE(reportable(linkMetricFromSnr(limit + 1e-6)));
    EXPECT_FALSE(reportable(INFINITY));
    EXPECT_NEAR(snrForLinkMetric(linkMetricFromSnr(6.5)), 6.5, 1e-9);
}
