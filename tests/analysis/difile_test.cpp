/*
 * Follows DI text from its lines to the links drawn on the map. The text is parsed into one record
 * per line, the records are matched by serial number to the nodes of a small network, and the
 * result is turned into a display for one of two modes. The tests check each stage on hand-written
 * text. One test also compares the display of random texts with a plain matrix version of the same
 * rules, which shares the parser and so checks what happens after parsing.
 */
#include <gtest/gtest.h>

#include <armadillo>
#include <filesystem>
#include <limits>
#include <random>

#include "analysis/difile.h"
#include "analysis/dilinks.h"
#include "common/linkcolour.h"
#include "model/network.h"
#include "model/safefile.h"

namespace {

const double kInf = std::numeric_limits<double>::infinity();

// The node index is the position in the list, and a serial may occur twice. Node i stands at
// latitude 50 + i and longitude 8 + 2i, so a link's coordinates tell which nodes it joins: node 3
// is at 53 and 14.
std::unique_ptr<CNetwork> networkWithSerials(std::initializer_list<int> serials)
{
    auto network = std::make_unique<CNetwork>();
    int i = 0;
    for (int serial : serials) {
        auto node = std::make_unique<CNetworkNode>();
        node->setSerialNumber(serial);
        node->setLatitude(50.0 + i);
        node->setLongitude(8.0 + 2 * i);
        node->setNetwork(network.get());
        network->appendNode(std::move(node));
        ++i;
    }
    return network;
}

// Keeps what the callback was told beside the result. The count is separate from the list, so a
// test can tell "not called" from "called once with these serials".
struct Built {
    DIResult result;
    std::vector<std::string> missing;
    int reports = 0;
};

Built build(const CNetwork& network, std::string_view text)
{
    Built b;
    b.result = BuildDIResult(network.nodeCount(), text, network, [&](const std::vector<std::string>& m) {
        b.missing = m;
        ++b.reports;
    });
    return b;
}

using LinkRow = std::tuple<int, int, std::string, double>;

// The display as two N x N matrices give it: every pair i < j is looked at. The sparse result
// must draw exactly these links.
std::vector<LinkRow> denseDisplay(const CNetwork& network, std::string_view text, DIMode mode, bool& usable)
{
    const auto n = static_cast<arma::uword>(network.nodeCount());
    // Infinity stands for "not heard", so the minimum of both directions below works without a
    // special case for missing reports.
    arma::mat m(n, n, arma::fill::value(kInf));
    arma::mat r(n, n, arma::fill::zeros);
    for (const ClientDAGInfos& record : parseDIText(text)) {
        const int i = network.FindNodeBySerial(record.clientSerial);
        const int j = network.FindNodeBySerial(record.parentSerial);
        // A line with an unknown client or parent is dropped whole, its neighbours included, even
        // if those are known.
        if (i < 0 || j < 0)
            continue;
        // A route has no direction here, whereas a metric is stored only in the row of the device
        // that reported it. A later report of the same pair in the same direction replaces the
        // earlier one.
        r(i, j) = r(j, i) = 3.0;
        for (const NodeItemWithMetric& e : record.neighbours)
            if (const int k = network.FindNodeBySerial(e.neighbourSerial); k >= 0)
                m(i, k) = e.metric / 128.0;
    }
    // At least one metric must lie below 10.0, so a text with routes but no such metric draws
    // nothing. An empty network fails the first test and the matrix is not looked at.
    usable = n > 0 && arma::any(arma::vectorise(m) < 10.0);
    std::vector<LinkRow> links;
    for (arma::uword i = 0; usable && i < n; ++i)
        for (arma::uword j = i + 1; j < n; ++j) {
            // Two directions give one link with the better metric: 1.5 one way and 3.0 back are
            // drawn as 1.5. A route nobody reported a metric for keeps infinity and is still
            // drawn, because the route is tested first.
            const double q = std::min(m(i, j), m(j, i));
            const bool routes = mode == DIMode::Routes;
            if (r(i, j) == 3.0)
                links.emplace_back(i, j, LinkScaleColour(q), routes ? 10.0 : 3.0);
            else if (q < kInf)
                links.emplace_back(i, j, routes ? "#C0C0C0" : LinkScaleColour(q), routes ? 1.0 : 3.0);
        }
    return links;
}

} // namespace

TEST(DIFile, SparseResultDrawsWhatTheMatricesDraw)
{
    // Serials repeat (the first node wins), 0 is a serial, and lines name unknown devices.
    const auto network = networkWithSerials({0, 1, 2, 3, 3, 5, 6, 7, 8, 9, 10, 11});
    // The constant seed repeats the same sequence on every run, so a text that fails can be met
    // again.
    std::mt19937 random(15);
    // Of the serials -1 to 13, the network lacks -1, 4, 12 and 13, so lines, parents and
    // neighbours are sometimes unknown.
    auto serial = [&] { return std::to_string(std::uniform_int_distribution<>(-1, 13)(random)); };
    for (int trial = 0; trial < 200; ++trial) {
        std::string text;
        const int lines = std::uniform_int_distribution<>(0, 12)(random);
        for (int l = 0; l < lines; ++l) {
            text += serial() + ";" + serial() + ";";
            const int entries = std::uniform_int_distribution<>(0, 5)(random);
            for (int e = 0; e < entries; ++e)
                text +=
                    serial() + "/" + std::to_string(std::uniform_int_distribution<>(0, 2000)(random)) + ";";
            // About one line in four ends with CR LF and is followed by a blank line. That one
            // parses as client 0 and parent 0, and as 0 is a real serial here, it marks node 0 as
            // its own route, which must not be drawn.
            text += random() % 4 ? "\n" : "\r\n\n";
        }
        const DIResult result = build(*network, text).result;
        for (DIMode mode : {DIMode::Routes, DIMode::Connections}) {
            bool usable = false;
            const std::vector<LinkRow> expected = denseDisplay(*network, text, mode, usable);
            const DIDisplay d = BuildDIDisplay(result, *network, mode);
            EXPECT_EQ(d.usable, usable) << text;
            std::vector<LinkRow> got;
            for (int k = 0; k < d.links.GetSize(); ++k)
                got.emplace_back(d.linkEnds[static_cast<size_t>(k)].first,
                                 d.linkEnds[static_cast<size_t>(k)].second, d.links[k].strokeColor,
                                 d.links[k].strokeWeight);
            // Compares the order too: links must come by first node and then by second, as the
            // matrix loops yield them.
            EXPECT_EQ(got, expected) << text;
        }
    }
}

TEST(DIFile, ParseLineFollowsTheFileRules)
{
    // The limit of 4 characters applies to what is left of the line, not to one entry: "3/4;" is
    // read in the last case because more follows, while "5/1;" at the end is not. As 32 bits,
    // 3000000000 becomes 3000000000 - 4294967296 = -1294967296, and 4294967295 becomes -1.
    const struct {
        const char* line;
        int client;
        int parent;
        std::vector<std::pair<int, int>> neighbours;
    } cases[] = {
        {"234;107;107/160;311/402;", 234, 107, {{107, 160}, {311, 402}}},
        {"107;0;", 107, 0, {}},
        {"234;107;5/1;", 234, 107, {}},            // 4 characters: not read
        {"234;107;311/402", 234, 107, {{311, 0}}}, // no closing ";": metric 0
        {"", 0, 0, {}},
        {"#Client;Parent;", 0, 0, {}},
        {" -12 ;+7x;  8/ 9;", -12, 7, {{8, 9}}},
        // Serial numbers are their 32 bits, as the node form stores them; beyond, they saturate.
        {"3000000000;4294967295;4294967296/7;", -1294967296, -1, {{-1, 7}}},
        {"99999999999;1;", -1, 1, {}},
        {"1;2;abcdef", 1, 2, {}}, // no "/" and no ";": nothing changes, stop
        {"1;2;3/4;5/6;7/8", 1, 2, {{3, 4}, {5, 6}}},
    };
    for (const auto& c : cases) {
        const ClientDAGInfos r = ParseDILine(c.line);
        EXPECT_EQ(r.clientSerial, c.client) << c.line;
        EXPECT_EQ(r.parentSerial, c.parent) << c.line;
        std::vector<std::pair<int, int>> got;
        for (const auto& n : r.neighbours)
            got.emplace_back(n.neighbourSerial, n.metric);
        EXPECT_EQ(got, c.neighbours) << c.line;
    }
}

TEST(DIFile, TextSplitsLinesAndKeepsEmptyOnes)
{
    // The blank second line yields a record with serial 0, so record k still belongs to line k.
    // The last line counts without a line break.
    const auto records = parseDIText("1;0;\r\n\r\n2;1;1/128;\n3;1;");
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[1].clientSerial, 0);
    EXPECT_EQ(records[2].neighbours.size(), 1u);
    EXPECT_EQ(records[3].clientSerial, 3);
    EXPECT_EQ(parseDIText("").size(), 0u);
    EXPECT_THROW(ReadDIFile("/nonexistent/dag.csv"), FileError);
}

TEST(DIFile, BuildMatchesSerialsToNodes)
{
    // Serials 107, 234 and 311 are nodes 0, 1 and 2. Metrics are in units of 1/128, so 160 gives
    // 1.25 and 402 gives 3.140625.
    const auto network = networkWithSerials({107, 234, 311});
    const Built b = build(*network, "234;107;107/160;311/402;\n107;0;\n107;0;\n"); // listed once
    EXPECT_EQ(b.reports, 0);
    EXPECT_EQ(b.result.aggregationNodes, std::vector<int>{0});
    EXPECT_EQ(b.result.linkMetric(1, 0), 1.25);
    EXPECT_EQ(b.result.linkMetric(1, 2), 3.140625);
    // A metric belongs to the reporting side: 234 heard 107, but 107 reported nothing. A route
    // holds both ways and is listed once, smaller index first.
    EXPECT_EQ(b.result.linkMetric(0, 1), kInf);
    EXPECT_TRUE(b.result.isRoute(1, 0));
    EXPECT_TRUE(b.result.isRoute(0, 1));
    EXPECT_EQ(b.result.routes, (std::vector<std::pair<int, int>>{{0, 1}}));
}

TEST(DIFile, UnknownSerialsAreReportedOnceEach)
{
    const auto network = networkWithSerials({1, 2});
    // The missing serials come back sorted as numbers, 6 before 107, although 6 occurs in several
    // places. No aggregation node results, since 107 is not in the network.
    const Built b = build(*network, "107;0;\n2;1;5/128;6/128;\n6;1;\n1;6;2/128;\n\n");
    EXPECT_EQ(b.reports, 1);
    EXPECT_EQ(b.missing, (std::vector<std::string>{"ID=0", "ID=5", "ID=6", "ID=107"}));
    EXPECT_TRUE(b.result.aggregationNodes.empty());
    EXPECT_TRUE(b.result.isRoute(1, 0));
    EXPECT_EQ(b.result.linkMetric(0, 1), kInf); // the line of 1 names the unknown parent 6

    // The blank line stands for serial 0, which this network has, so there is nothing to report.
    const Built none = build(*networkWithSerials({0}), "\n");
    EXPECT_EQ(none.reports, 0);
    EXPECT_EQ(joinMissingSerials({"ID=5", "ID=6"}), "ID=5, ID=6");
}

TEST(DIFile, RoutesAndConnectionsLinks)
{
    // Nodes 0..3: 1 routes to 0 (metric 1.0), 2 heard 0 with metric 3.0, 3 routes to 0 unreported.
    const auto network = networkWithSerials({10, 11, 12, 13});
    const Built b = build(*network, "10;0;\n11;10;10/128;\n12;13;10/384;\n13;10;\n");
    // Node 2 also routes to node 3. The pairs (0, 3) and (2, 3) have no metric, so they take the
    // colour of an infinite one. The pair (0, 2) is heard but is no route, so Routes mode draws it
    // thin and grey while Connections mode colours it by its metric of 3.0.
    const struct {
        DIMode mode;
        std::vector<std::tuple<int, int, std::string, double>> links;
    } cases[] = {
        {DIMode::Routes,
         {{0, 1, "#00ff00", 10.0}, {0, 2, "#C0C0C0", 1.0}, {0, 3, "#ffff00", 10.0}, {2, 3, "#ffff00", 10.0}}},
        {DIMode::Connections,
         {{0, 1, "#00ff00", 3.0}, {0, 2, "#a0ff00", 3.0}, {0, 3, "#ffff00", 3.0}, {2, 3, "#ffff00", 3.0}}},
    };
    for (const auto& c : cases) {
        const DIDisplay d = BuildDIDisplay(b.result, *network, c.mode);
        EXPECT_TRUE(d.usable);
        EXPECT_EQ(d.aggregationNodes, std::vector<std::int32_t>{0});
        ASSERT_EQ(d.links.GetSize(), static_cast<int>(c.links.size()));
        for (int k = 0; k < d.links.GetSize(); ++k) {
            const auto& [i, j, colour, weight] = c.links[static_cast<size_t>(k)];
            EXPECT_EQ(d.linkEnds[static_cast<size_t>(k)], std::make_pair(i, j));
            EXPECT_EQ(d.links[k].lat1, 50.0 + i);
            EXPECT_EQ(d.links[k].lng2, 8.0 + 2 * j);
            EXPECT_EQ(d.links[k].strokeColor, colour) << k;
            EXPECT_EQ(d.links[k].strokeWeight, weight) << k;
            EXPECT_EQ(d.links[k].strokeOpacity, 1.0);
        }
        // The bounds enclose all four nodes: longitudes 8 to 14 and latitudes 50 to 53.
        EXPECT_FLOAT_EQ(d.bounds.X, 8.0f);
        EXPECT_FLOAT_EQ(d.bounds.Width, 6.0f);
        EXPECT_FLOAT_EQ(d.bounds.Height, 3.0f);
    }
}

TEST(DIFile, HighMetricsOrNoNodesAreNotUsable)
{
    const auto network = networkWithSerials({1, 2});
    // 1280 / 128 is exactly 10.0, which no longer counts as below the limit, so even the route of
    // this line is not drawn.
    const Built high = build(*network, "2;1;1/1280;\n");
    const DIDisplay d = BuildDIDisplay(high.result, *network, DIMode::Routes);
    EXPECT_FALSE(d.usable);
    EXPECT_EQ(d.links.GetSize(), 0);

    const auto empty = networkWithSerials({});
    EXPECT_FALSE(BuildDIDisplay(build(*empty, "1;0;\n").result, *empty, DIMode::Connections).usable);
}
