#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>

#include "engine/fast/fastminimalcut.h"
#include "engine/minimalcut.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Random metrics: a pair is a good link with the given chance; the rest are bad links or none,
// and the upper triangle, which the cut never reads, is noise.
arma::mat randomMetrics(arma::uword n, double goodShare, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    arma::mat m(n, n, arma::fill::value(kInf));
    for (arma::uword j = 0; j < n; ++j)
        for (arma::uword i = 0; i < n; ++i)
            if (i != j)
                m(i, j) = unit(gen) < goodShare ? 1.0 + unit(gen) * 0.999 : (unit(gen) < 0.5 ? 2.0 : kInf);
    return m;
}

// Two dense groups joined by a few links, with a node of low degree now and then: many searches
// tie on the cut weight, which is where the first winning search matters.
arma::mat clusteredMetrics(arma::uword n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    arma::mat m(n, n, arma::fill::value(kInf));
    for (arma::uword i = 0; i < n; ++i)
        for (arma::uword j = 0; j < i; ++j) {
            const bool sameGroup = (i < n / 2) == (j < n / 2);
            if (unit(gen) < (sameGroup ? 0.6 : 0.02))
                m(i, j) = 1.0;
        }
    return m;
}

} // namespace

// The fast search lists the graph library's cut edge for edge, with one thread and with several.
TEST(FastMinimalCut, SameEdgesAsTheGraphLibrary)
{
    int compared = 0;
    unsigned seed = 1;
    for (arma::uword n : {2u, 3u, 5u, 8u, 17u, 40u, 90u, 160u})
        for (double share : {0.05, 0.2, 0.5, 0.9, 1.0}) {
            for (const arma::mat& m : {randomMetrics(n, share, seed), clusteredMetrics(n, seed)}) {
                const CutEdgeList oracle = ComputeMinimalCut(m, goodLinkLimit);
                EXPECT_EQ(goodLinkConnectivity(m), oracle.size()) << "n=" << n << " share=" << share;
                for (unsigned threads : {1u, 4u}) {
                    EXPECT_EQ(ComputeMinimalCutFast(m, goodLinkLimit, threads), oracle)
                        << "n=" << n << " share=" << share << " seed=" << seed << " threads=" << threads;
                    ++compared;
                }
            }
            ++seed;
        }
    RecordProperty("comparedCuts", compared);
}

TEST(FastMinimalCut, OneNodeGivesTheGraphLibraryError)
{
    EXPECT_THROW(ComputeMinimalCutFast(arma::mat(1, 1, arma::fill::value(kInf)), goodLinkLimit, 2),
                 std::exception);
}
