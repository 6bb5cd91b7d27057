/*
 * Checks the robustness verdict on small link matrices whose minimal cut can be counted by hand.
 * The first four tests go through check(), which takes the cut from the reference engine, hands it
 * to CheckRobustness with a fresh session and gathers in a Recorded what the notifier callbacks
 * report. The warning is answered inside its own callback, so no second thread is needed to
 * release the run. The last two tests call ComputeMinimalCut directly, for a graph that falls
 * apart and for one that is too small.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/minimalcut.h"
#include "engine/referenceengine.h"
#include "engine/robustness.h"
#include "engine/run/callbacknotifier.h"
#include "engine/run/runcontext.h"
#include "engine/run/runsession.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Metrics with the given good links (metric 1.0) and no other link.
arma::mat metricsWithLinks(arma::uword n, const std::vector<std::pair<arma::uword, arma::uword>>& links)
{
    // The diagonal stays infinite as well, so a node does not count as its own good neighbour.
    arma::mat m(n, n, arma::fill::value(kInf));
    for (auto [a, b] : links)
        m(a, b) = m(b, a) = 1.0;
    return m;
}

// Lists each pair once, lower index first, count * (count - 1) / 2 in all: fullMesh(0, 5) gives 10
// links, fullMesh(8, 8) gives 28 among nodes 8 to 15.
std::vector<std::pair<arma::uword, arma::uword>> fullMesh(arma::uword first, arma::uword count)
{
    std::vector<std::pair<arma::uword, arma::uword>> links;
    for (arma::uword i = first; i < first + count; ++i)
        for (arma::uword j = i + 1; j < first + count; ++j)
            links.emplace_back(i, j);
    return links;
}

struct Recorded {
    int warnings = 0;
    int answered = 0;
    // Stays empty until an answer is reported, so comparing it with true or false also fails if
    // the callback did not run.
    std::optional<bool> goOn;
    std::vector<DrawLinksRequestPtr> requests;
    std::vector<linkBounds> bounds;
    std::vector<std::string> order;
    CutEdgeList cut;
    RobustnessVerdict warned;
};

// Answers the warning the instant it is shown, as a quick planner (or the command line) would.
CCallbackRunNotifier recordingNotifier(Recorded& r, CRunSession& session, bool answer)
{
    CCallbackRunNotifier n(session);
    // The callbacks hold r and session by reference, so both must outlive the notifier.
    n.onRobustnessWarning = [&r, &session, answer](const RobustnessWarning& warning) {
        EXPECT_TRUE(session.awaitsWarningAnswer());
        session.answerWarning(answer);
        ++r.warnings;
        r.warned = warning.verdict;
        r.requests.push_back(warning.goodLinks);
        r.bounds.push_back(warning.bounds);
        r.order.push_back("warning");
    };
    n.onWarningAnswered = [&r](bool goOn) {
        ++r.answered;
        r.goOn = goOn;
        r.order.push_back("answered");
    };
    return n;
}

const arma::vec kLat = arma::linspace(48.0, 48.1, 16);
const arma::vec kLng = arma::linspace(9.0, 9.3, 16);

// The check of a run whose minimal cut the reference engine found; the cut is recorded.
bool check(const arma::mat& m, Recorded& r, bool answer, const arma::urowvec& agg = {0})
{
    CRunSession session;
    CCallbackRunNotifier n = recordingNotifier(r, session, answer);
    CRunContext context(n, session);
    // One coordinate per node, taken from 16 prepared values, so a matrix may have at most 16
    // nodes.
    const arma::vec lat = kLat.head(m.n_rows), lng = kLng.head(m.n_rows);
    r.cut = CReferenceEngine().minimalCut(m);
    return CheckRobustness(m, r.cut, agg, {lat, lng}, context);
}

} // namespace

TEST(Robustness, SixMeshedNodesAreRobustAndNothingIsShown)
{
    const arma::mat m = metricsWithLinks(6, fullMesh(0, 6));
    Recorded r;
    // The prepared answer is false, so a result of true can only mean that the check passed
    // without asking.
    EXPECT_TRUE(check(m, r, false));
    EXPECT_EQ(r.cut.size(), 5u);
    EXPECT_EQ(r.warnings, 0);
    EXPECT_TRUE(r.requests.empty());
    // Five good links each, as many as the cut has edges: every node counts as weak.
    EXPECT_EQ(weakNodes(m, 5).size(), 6u);
}

TEST(Robustness, FiveMeshedNodesWarnAndMarkEveryNode)
{
    const arma::mat m = metricsWithLinks(5, fullMesh(0, 5));
    Recorded r;
    EXPECT_TRUE(check(m, r, true, {1, 3}));
    // Cutting one node off a mesh of five takes its four links.
    EXPECT_EQ(r.cut.size(), 4u);
    EXPECT_EQ(r.order, (std::vector<std::string>{"warning", "answered"}));
    EXPECT_EQ(r.goOn, true);
    // The warning tells the verdict: the cut and the weak nodes.
    EXPECT_EQ(r.warned.cut, r.cut);
    EXPECT_EQ(r.warned.weakNodes, (std::vector<arma::uword>{0, 1, 2, 3, 4}));
    ASSERT_EQ(r.requests.size(), 1u);
    const DrawLinksRequest& shown = *r.requests[0];
    EXPECT_EQ(shown.aggregationNodes, (std::vector<std::int32_t>{1, 3}));
    // Five meshed nodes have 5 * 4 / 2 = 10 links, each drawn once.
    ASSERT_EQ(shown.links->GetSize(), 10);
    const _tagDrawLink& first = (*shown.links)[0];
    EXPECT_EQ(first.lat1, kLat(0));
    EXPECT_EQ(first.lng2, kLng(1));
    EXPECT_EQ(first.strokeColor, "#C0C0C0");
    EXPECT_EQ(first.strokeWeight, 1.0);
    EXPECT_EQ(shown.hazardNodes, (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
    // Coordinates rise with the node index, so node 0 gives the lower edge and node 4 the far one;
    // the casts match the float bounds for an exact comparison.
    EXPECT_EQ(r.bounds[0].X, float(kLng(0)));
    EXPECT_EQ(r.bounds[0].Height, float(kLat(4) - kLat(0)));
}

TEST(Robustness, BackToPlanningStopsTheRun)
{
    Recorded r;
    EXPECT_FALSE(check(metricsWithLinks(2, {{0, 1}}), r, false));
    EXPECT_EQ(r.answered, 1);
    EXPECT_EQ(r.order.back(), "answered");
    EXPECT_EQ(r.goOn, false);
    EXPECT_EQ(r.cut, (CutEdgeList{{0, 1}}));
    EXPECT_EQ(r.requests[0]->hazardNodes, (std::vector<std::int32_t>{0, 1}));
}

TEST(Robustness, TwoMeshesJoinedByThreeLinks)
{
    auto links = fullMesh(0, 8);
    auto second = fullMesh(8, 8);
    links.insert(links.end(), second.begin(), second.end());
    links.insert(links.end(), {{0, 8}, {1, 9}, {2, 10}});
    const arma::mat m = metricsWithLinks(16, links);
    Recorded r;
    EXPECT_TRUE(check(m, r, true));
    // Cutting off a single node would take at least its seven mesh links, so the three joining
    // links are the cheaper cut.
    EXPECT_EQ(r.cut, (CutEdgeList{{0, 8}, {1, 9}, {2, 10}}));
    EXPECT_EQ(r.warnings, 1);
    // A small cut alone brings the warning: even the least connected node has seven good links,
    // more than the cut's three.
    EXPECT_TRUE(r.requests[0]->hazardNodes.empty());
    // Node 0 has seven mesh links and one joining link; node 3 has only its mesh.
    EXPECT_EQ(goodLinkCount(m, 0), 8u);
    EXPECT_EQ(goodLinkCount(m, 3), 7u);
}

TEST(Robustness, IsolatedNodeAndMetricExactlyTwo)
{
    arma::mat m = metricsWithLinks(7, fullMesh(0, 6));
    m(6, 0) = m(0, 6) = 2.0; // not a good link
    // Without a good link to node 6 the graph is already in two pieces, so there is nothing to
    // cut.
    EXPECT_TRUE(ComputeMinimalCut(m, goodLinkLimit).empty());
    const auto weak = weakNodes(m, 0);
    EXPECT_EQ(weak.back(), 6u);
    EXPECT_EQ(goodLinkCount(m, 6), 0u);
}

TEST(Robustness, OneNodeGivesTheGraphLibraryError)
{
    try {
        ComputeMinimalCut(arma::mat(1, 1, arma::fill::value(kInf)), goodLinkLimit);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "the input graph must have at least two vertices.");
    }
}
