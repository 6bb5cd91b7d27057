/*
 * Checks how one row of a ResultsTable becomes links, summary text, markings and bounds, first by
 * calling BuildResultLinks and BuildResultDisplay directly, then by running CDrawLinksThread. Both
 * levels draw on threeNodes() and oneRow(), so the expected numbers can be traced back to those
 * two helpers. In the thread tests FinishedRun supplies the table and network, and RecordingTarget
 * turns posts into short strings whose order is compared.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "display/drawlinksthread.h"
#include "display/resultdisplay.h"
#include "model/network.h"
#include "results/resultrow.h"
#include "strings/stringids.h"

namespace {

// Infinity in a metric matrix means that the pair has no link; oneRow() also puts it on the
// diagonal.
constexpr double kNoLink = std::numeric_limits<double>::infinity();

std::string lookup(unsigned id)
{
    // This text has placeholders to fill; other ids come back as "text" plus their number, so a
    // wrongly chosen id shows in the rendered string.
    if (id == IDS_OUTPUTPANE_TEXT)
        return "Result %d from %d .\nMinimal  cut has %d edges.\nAggregation node(s)";
    return "text " + std::to_string(id);
}

std::unique_ptr<CNetwork> threeNodes()
{
    auto owned = std::make_unique<CNetwork>();
    CNetwork& network = *owned;
    for (int i = 0; i < 3; ++i) {
        auto node = std::make_unique<CNetworkNode>();
        // The single byte 0xfc has to come out as the UTF-8 pair c3 bc in the summaries, so these
        // names also check the conversion.
        node->setName("N\xfc" + std::to_string(i)); // Windows-1252 text
        // Latitudes run 50, 51, 52 and longitudes 8, 10, 12; the bounds and line ends expected
        // below follow from these.
        node->setLatitude(50.0 + i);
        node->setLongitude(8.0 + 2 * i);
        node->setNetwork(&network);
        network.appendNode(std::move(node));
    }
    return owned;
}

// One row: node 1 is the aggregation node; 0-1 carries traffic, 1-2 is a good unused link,
// 0-2 is poor and unused (no line).
ResultsTable oneRow(double quality01 = 1.0)
{
    ResultsTable table(1, 4);
    // Cell 0 lists aggregation nodes by index counted from 0, so 1.0 stands for the second node.
    table.set(0, 0, arma::mat{1.0});
    table.set(0, 1, arma::mat{{kNoLink, quality01, 3.0}, {quality01, kNoLink, 1.5}, {3.0, 1.5, kNoLink}});
    // The directions of pair 0-1 differ on purpose: (100 + 50) / 2 = 75 shows that the width comes
    // from their mean and not from one of them.
    table.set(0, 2, arma::mat{{0.0, 100.0, 0.0}, {50.0, 0.0, 0.0}, {0.0, 0.0, 0.0}});
    table.set(0, 3, arma::mat{2.0});
    return table;
}

} // namespace

TEST(ResultDisplay, BuildsLinksColoursAndWidths)
{
    const auto network = threeNodes();
    const CVXDrawLinkArray links = BuildResultLinks(oneRow()(0, 1), oneRow().linkFlows(0), *network);
    // ASSERT and not EXPECT, because the lines below index both links and must not run on a
    // shorter array.
    ASSERT_EQ(links.GetSize(), 2);
    // Pair (1, 0): best quality, mean flow 75 at 100 bit/s.
    EXPECT_EQ(links[0].strokeColor, "#00ff00");
    // One pixel plus the mean flow over the bit rate: 1 + 75 / 100 = 1.75.
    EXPECT_DOUBLE_EQ(links[0].strokeWeight, 1.75);
    // The line starts at the higher index: latitude 51 belongs to node 1, longitude 8 at the other
    // end to node 0.
    EXPECT_DOUBLE_EQ(links[0].lat1, 51.0);
    EXPECT_DOUBLE_EQ(links[0].lng2, 8.0);
    // Pair (2, 1): a good link that carries nothing is grey and one pixel wide.
    EXPECT_EQ(links[1].strokeColor, "#C0C0C0");
    EXPECT_DOUBLE_EQ(links[1].strokeWeight, 1.0);
    EXPECT_DOUBLE_EQ(links[1].strokeOpacity, 1.0);
}

TEST(ResultDisplay, PoorLinkWithTrafficIsYellow)
{
    // Metric 7.0 is worse than the 3.0 of pair 0-2, which gets no line; pair 0-1 keeps its line
    // because it still carries 100 and 50.
    ResultsTable table = oneRow(7.0);
    const auto network = threeNodes();
    const CVXDrawLinkArray links = BuildResultLinks(table(0, 1), table.linkFlows(0), *network);
    ASSERT_EQ(links.GetSize(), 2);
    EXPECT_EQ(links[0].strokeColor, "#ffff00");
}

TEST(ResultDisplay, SummaryMarkingsAndBounds)
{
    const auto network = threeNodes();
    // Row 0 is shown as "Result 1", since the text counts from 1; the 4 is the cut size that
    // returns in the second line of the summary.
    const CResultDisplay display = BuildResultDisplay(oneRow(), 0, network.get(), 4, lookup);
    EXPECT_FALSE(display.noResults);
    EXPECT_FALSE(display.highPacketCount);
    ASSERT_EQ(display.summary.size(), 2u);
    EXPECT_EQ(display.summary[0].render(lookup),
              "Result 1 from 1 .\nMinimal  cut has 4 edges.\nAggregation node(s)");
    // The literal is split because a hex escape takes in every hex digit that follows: "\xbc1"
    // would be read as one oversized escape.
    EXPECT_EQ(display.summary[1].render(lookup), ": N\xc3\xbc"
                                                 "1");
    EXPECT_EQ(display.aggregationRequest->aggregationNodes, std::vector<std::int32_t>{1});
    // The first request marks the aggregation nodes and has a link list that is present but empty;
    // the second repeats the marking and adds the two lines.
    EXPECT_TRUE(display.aggregationRequest->links->IsEmpty());
    ASSERT_TRUE(display.linkRequest);
    EXPECT_EQ(display.linkRequest->aggregationNodes, std::vector<std::int32_t>{1});
    EXPECT_EQ(display.linkRequest->links->GetSize(), 2);
    // X is the smallest longitude, Height the span of the latitudes: 52 - 50 = 2.
    EXPECT_FLOAT_EQ(display.bounds.X, 8.0f);
    EXPECT_FLOAT_EQ(display.bounds.Height, 2.0f);
}

TEST(ResultDisplay, NodesWithoutRouteAreHazardsAndNamed)
{
    const auto network = threeNodes();
    ResultsTable table = oneRow();
    // Node 2 hears nobody: the run gave it no route and no traffic.
    arma::mat metrics = table(0, 1);
    // Both directions of both pairs of node 2 are cut. Its flows are zero in oneRow() already, so
    // cell 2 can stay as it is.
    metrics(0, 2) = metrics(2, 0) = metrics(1, 2) = metrics(2, 1) = kNoLink;
    table.set(0, 1, metrics);
    const auto routeLookup = [](unsigned id) {
        return id == IDS_UNREACHABLENODES ? std::string("No route: %s") : lookup(id);
    };
    const CResultDisplay display = BuildResultDisplay(table, 0, network.get(), 0, routeLookup);
    // The report of the unrouted nodes starts a line of its own after the aggregation nodes.
    COutputPages pages;
    // The entries are joined through COutputPages rather than rendered singly, so that the line
    // break between the two reports is part of the check.
    pages.addEntries(0, display.summary);
    const std::string text = pages.render(0, routeLookup);
    EXPECT_NE(text.find("Aggregation node(s): N\xc3\xbc"
                        "1\nNo route: N\xc3\xbc"
                        "2"),
              std::string::npos)
        << text;
    EXPECT_EQ(display.linkRequest->hazardNodes, std::vector<std::int32_t>{2});
    // Hazards belong to the request with the links; the earlier one, with aggregation nodes alone,
    // must not carry them.
    EXPECT_TRUE(display.aggregationRequest->hazardNodes.empty());
    // Counter-check with the unchanged row, where every node has a finite metric to another.
    EXPECT_TRUE(BuildResultDisplay(oneRow(), 0, network.get(), 0, lookup).linkRequest->hazardNodes.empty());
}

TEST(ResultDisplay, NoRowsAndNoUsableLinks)
{
    const auto network = threeNodes();
    // Row 0 does not exist in a table without rows; the call must still give a display, with one
    // message and no link request.
    const CResultDisplay none = BuildResultDisplay(ResultsTable(0, 4), 0, network.get(), 0, lookup);
    EXPECT_TRUE(none.noResults);
    ASSERT_EQ(none.summary.size(), 1u);
    EXPECT_EQ(none.summary[0].m_nMessageId, IDS_NETWORKUNREALISABLE);
    EXPECT_TRUE(none.aggregationRequest->aggregationNodes.empty());
    EXPECT_FALSE(none.linkRequest);

    // A run that kept nothing tells what held up the candidate set that came closest.
    ResultsTable empty(0, 4);
    // The values also test the number format: 41062.4 becomes 41062, 4.56 becomes 4.6, and 1.5e6
    // is written out as 1500000 without an exponent. Node indices are replaced by names.
    empty.setNoResultReason({.candidate = {0, 2},
                             .finalLongestQueue = 41062.4,
                             .meanLinksPerSlot = 4.56,
                             .flowLinkCount = 149,
                             .queueFrom = 0,
                             .queueTo = 1,
                             .busiestAggregation = 2,
                             .aggregationArrivals = 29800,
                             .aggregationCapacity = 1.5e6});
    const auto reasonLookup = [](unsigned id) {
        if (id == IDS_NORESULT_CLOSEST)
            return std::string("%s: %s bits; %s of %s; %s to %s.");
        if (id == IDS_NORESULT_AGGREGATION)
            return std::string("%s: %s of %s.");
        return lookup(id);
    };
    const CResultDisplay why = BuildResultDisplay(empty, 0, network.get(), 0, reasonLookup);
    std::string text;
    for (const COutputEntry& entry : why.summary)
        text += entry.render(reasonLookup);
    EXPECT_EQ(text, "text " + std::to_string(IDS_NETWORKUNREALISABLE)
                        + "\nN\u00fc0, N\u00fc2: 41062 bits; 4.6 of 149; N\u00fc0 to N\u00fc1. N\u00fc2: "
                          "29800 of 1500000.");

    ResultsTable table = oneRow();
    // The metric is 12 for every pair while the flows stay. The warning is kept apart from the
    // summary, so the caller can decide whether to show it.
    table.set(0, 1, arma::mat(3, 3, arma::fill::value(12.0)));
    const CResultDisplay poor = BuildResultDisplay(table, 0, network.get(), 0, lookup);
    EXPECT_TRUE(poor.highPacketCount);
    ASSERT_EQ(poor.repetitionWarning.size(), 1u);
    EXPECT_EQ(poor.repetitionWarning[0].m_nMessageId, IDS_HIGHPACKETCOUNT);
}

namespace {

// A source whose run is already over. It owns the network it hands out as a raw pointer, so it
// must outlive the thread; the tests declare it first for that reason.
class FinishedRun : public CDrawLinksSource {
public:
    explicit FinishedRun(ResultsTable table) : m_Table(std::move(table)), m_pNetwork(threeNodes()) {}
    bool cancelled = false;
    bool isRunActive() const override { return false; }
    bool wasCancelled() const override { return cancelled; }
    ResultsTable results() const override { return m_Table; }
    const CNetwork* network() const override { return m_pNetwork.get(); }
    std::size_t minimalCutSize() const override { return 5; }

private:
    ResultsTable m_Table;
    std::unique_ptr<CNetwork> m_pNetwork;
};

// The vectors have no lock. With start() the posts may come from the worker, so a test has to
// join() before it reads them; run() posts on the test's own thread.
class RecordingTarget : public CDrawLinksTarget {
public:
    bool mapView = true;
    bool outputPane = true;
    std::vector<std::string> posts;
    // Weak pointers, so that recording a request does not keep it alive and expired() can show
    // whether anyone still holds it.
    std::vector<std::weak_ptr<DrawLinksRequest>> requests;
    COutputEntryList lastEntries;

    bool hasMapView() const override { return mapView; }
    bool hasOutputPane() const override { return outputPane; }
    void postSetBusy() override { posts.push_back("busy"); }
    void postShowLinks(DrawLinksRequestPtr request, std::optional<linkBounds> bounds) override
    {
        posts.push_back("links " + std::to_string(request->links->GetSize()) + (bounds ? " bounds" : ""));
        requests.push_back(request);
    }
    void postOutputClear() override { posts.push_back("clear"); }
    void postOutputEntries(COutputEntryList entries) override
    {
        // The size has to be read before the list is moved from in the next statement.
        posts.push_back("entries " + std::to_string(entries.size()));
        lastEntries = std::move(entries);
    }
    void postOutputRender() override { posts.push_back("render"); }
};

} // namespace

TEST(DrawLinksThread, PostsInOrderAndLeavesNothingBehind)
{
    FinishedRun run(oneRow());
    RecordingTarget target;
    {
        // The inner block destroys the thread before the requests are checked, so whatever it held
        // is released too.
        CDrawLinksThread thread(run, target, lookup);
        thread.start();
        thread.join();
        EXPECT_EQ(thread.exitCode(), CDrawLinksThread::kFinished);
    }
    // The pane text comes first, then the markings without lines ("links 0"), and last the two
    // lines together with the bounds.
    const std::vector<std::string> expected{"busy",   "clear",   "entries 2",
                                            "render", "links 0", "links 2 bounds"};
    EXPECT_EQ(target.posts, expected);
    for (const auto& request : target.requests)
        EXPECT_TRUE(request.expired());
}

TEST(DrawLinksThread, HighRepetitionsReplaceTheLinksWhereTheyCanBeRead)
{
    ResultsTable table = oneRow();
    // Flows of NaN are enough to count as a high packet count, although the metrics are still
    // good.
    table.set(0, 2, arma::mat(3, 3, arma::fill::value(std::numeric_limits<double>::quiet_NaN())));
    FinishedRun run(table);
    RecordingTarget target;
    CDrawLinksThread thread(run, target, lookup);
    EXPECT_EQ(thread.run(), CDrawLinksThread::kHighPacketCount);
    const std::vector<std::string> expected{"busy",    "clear", "entries 2", "render",
                                            "links 0", "clear", "entries 1", "render"};
    EXPECT_EQ(target.posts, expected);

    // Without an output pane the links are drawn all the same.
    RecordingTarget noPane;
    // The warning has no place to appear here, so run() ends as kFinished and posts the links.
    noPane.outputPane = false;
    CDrawLinksThread second(run, noPane, lookup);
    EXPECT_EQ(second.run(), CDrawLinksThread::kFinished);
    EXPECT_EQ(noPane.posts, (std::vector<std::string>{"busy", "links 0", "links 2 bounds"}));
}

TEST(DrawLinksThread, NoResultsClearTheMap)
{
    FinishedRun run(ResultsTable(0, 4));
    RecordingTarget target;
    CDrawLinksThread thread(run, target, lookup);
    EXPECT_EQ(thread.run(), CDrawLinksThread::kFinished);
    // Here the map is emptied first, with bounds, and the text follows: the reverse of a run that
    // has rows.
    EXPECT_EQ(target.posts,
              (std::vector<std::string>{"busy", "links 0 bounds", "clear", "entries 1", "render"}));
    EXPECT_EQ(target.lastEntries.at(0).m_nMessageId, IDS_NETWORKUNREALISABLE);

    // A cancelled run clears the map alike, but says it was cancelled.
    run.cancelled = true;
    RecordingTarget afterCancel;
    CDrawLinksThread cancelled(run, afterCancel, lookup);
    EXPECT_EQ(cancelled.run(), CDrawLinksThread::kFinished);
    // The posts are identical, so the message id is what tells a cancelled run from one without
    // results.
    EXPECT_EQ(afterCancel.posts, target.posts);
    ASSERT_EQ(afterCancel.lastEntries.size(), 1u);
    EXPECT_EQ(afterCancel.lastEntries[0].m_nMessageId, IDS_SIMULATIONCANCELLED);
}
