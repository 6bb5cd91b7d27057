/*
 * Tests how sets of aggregation candidates are enumerated from a list of flagged node indices, and
 * the binomial count nchoosekArma. Bad arguments yield zero or an empty list plus a trace message,
 * which TraceCapture collects; a cancelled run throws instead.
 */
#include <gtest/gtest.h>

#include "engine/candidates.h"
#include "engine/debugtrace.h"
#include "testrun.h"

namespace {

// Shared by the tests that must run to the end; never cancel it, or they would all throw.
TestRun quiet;

std::vector<std::vector<arma::uword>> asLists(const std::vector<arma::urowvec>& sets)
{
    std::vector<std::vector<arma::uword>> out;
    for (const auto& s : sets)
        out.emplace_back(s.begin(), s.end());
    return out;
}

struct TraceCapture {
    std::vector<std::string> lines;
    TraceCapture()
    {
        // The sink holds this object's address, so the destructor must remove it before the object
        // goes.
        setDebugTraceSink([this](const std::string& t) { lines.push_back(t); });
    }
    ~TraceCapture() { setDebugTraceSink({}); }
};

} // namespace

TEST(Candidates, NchoosekCountsAndComplains)
{
    TraceCapture trace;
    EXPECT_EQ(nchoosekArma(5, 2), 10);
    EXPECT_EQ(nchoosekArma(5, 4), 5);
    EXPECT_EQ(nchoosekArma(5, 5), 1);
    // 30! exceeds 64 bits, so a count by plain factorials would fail here.
    EXPECT_EQ(nchoosekArma(30, 15), 155117520);
    EXPECT_TRUE(trace.lines.empty());
    EXPECT_EQ(nchoosekArma(4, 5), 0);
    EXPECT_EQ(nchoosekArma(5, 0), 0);
    EXPECT_EQ(trace.lines,
              (std::vector<std::string>{"ERROR : nchoosekArma  : n must be >= r\n",
                                        "ERROR : nchoosekArma  : n and r must be positive integers \n"}));
}

TEST(Candidates, SizesAscendingEachInLexicographicOrder)
{
    const arma::urowvec flagged = {2, 5, 7, 9};
    using L = std::vector<std::vector<arma::uword>>;
    EXPECT_EQ(asLists(EnumerateCandidates(flagged.head(3), 1, 1, quiet.context)), (L{{2}, {5}, {7}}));
    EXPECT_EQ(asLists(EnumerateCandidates(flagged, 1, 2, quiet.context)),
              (L{{2}, {5}, {7}, {9}, {2, 5}, {2, 7}, {2, 9}, {5, 7}, {5, 9}, {7, 9}}));
    // The upper size 4 exceeds the two flagged nodes; enumeration ends at the pair.
    EXPECT_EQ(asLists(EnumerateCandidates(flagged.head(2), 1, 4, quiet.context)), (L{{2}, {5}, {2, 5}}));
    EXPECT_EQ(asLists(EnumerateCandidates(flagged, 3, 3, quiet.context)),
              (L{{2, 5, 7}, {2, 5, 9}, {2, 7, 9}, {5, 7, 9}}));
    // A lower size of 0 acts like 1: no empty set appears.
    EXPECT_EQ(asLists(EnumerateCandidates(flagged.head(2), 0, 1, quiet.context)), (L{{2}, {5}}));
}

TEST(Candidates, InconsistentRangesGiveNothing)
{
    TraceCapture trace;
    // One node cannot fill a set of two.
    EXPECT_TRUE(EnumerateCandidates(arma::urowvec{4}, 2, 2, quiet.context).empty());
    EXPECT_TRUE(EnumerateCandidates(arma::urowvec{1, 2, 3}, 3, 2, quiet.context).empty());
    EXPECT_TRUE(EnumerateCandidates(arma::urowvec{}, 1, 1, quiet.context).empty());
    ASSERT_EQ(trace.lines.size(), 3u);
    EXPECT_EQ(trace.lines[0], "The list of candidate indices is not consistent!");
}

TEST(Candidates, CancelStopsTheEnumeration)
{
    TestRun cancelled;
    cancelled.session.requestCancelSimulation();
    EXPECT_THROW(EnumerateCandidates(arma::urowvec{1, 2}, 1, 1, cancelled.context), std::runtime_error);
}
