/*
 * Holds the fast engine to the results of the reference engine, bit for bit, over many generated
 * layouts. A Case describes a network, makeInputs turns it into simulation inputs, run executes
 * one engine and ranks its table, and expectSame compares two such runs. Failures are compared as
 * well, so both engines must fail on the same inputs with the same message. Two further tests
 * cover what the comparison leaves out: the order of progress reports and cancellation with
 * several threads.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "../testrun.h"
#include "engine/driver.h"
#include "engine/fast/fastengine.h"
#include "engine/referenceengine.h"
#include "engine/run/runcancelled.h"
#include "engine/simulationinputs.h"
#include "engine/towngenerator.h"
#include "model/network.h"

namespace {

// The kinds of layout the fast engine must get exactly right.
enum class Layout { Dense, Sparse, Town, Chain, TwoClusters, Coincident, RoofAntennas, Unreachable };

struct Case {
    Layout layout;
    int nodes;
    int flagged;
    int maxCount; // candidate sizes 1 to this
    unsigned seed;
};

const char* layoutName(Layout layout)
{
    // There is no default branch, so compilers that warn about unhandled enumerators can point to
    // a layout missing here.
    switch (layout) {
    case Layout::Dense:
        return "dense";
    case Layout::Sparse:
        return "sparse";
    case Layout::Town:
        return "town";
    case Layout::Chain:
        return "chain";
    case Layout::TwoClusters:
        return "two clusters";
    case Layout::Coincident:
        return "coincident";
    case Layout::RoofAntennas:
        return "roof";
    case Layout::Unreachable:
        return "unreachable";
    }
    return "?";
}

std::string describe(const Case& c)
{
    // The text holds every field of the case, so a failure message is enough to build the same
    // case again.
    return std::string(layoutName(c.layout)) + " N=" + std::to_string(c.nodes)
           + " K=" + std::to_string(c.flagged) + " max=" + std::to_string(c.maxCount)
           + " seed=" + std::to_string(c.seed);
}

// Inputs laid out in metres directly; nodes are flagged at random.
SimulationInputs makeInputs(const Case& c)
{
    // One generator supplies positions, types and flags in turn, so an added or removed draw
    // changes everything drawn after it. The standard fixes the output of mt19937 but not that of
    // the distribution or of shuffle, so layouts may differ between standard libraries.
    std::mt19937 gen(c.seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    SimulationInputs in;
    // The town generator places and flags the nodes itself, so this branch returns early and
    // leaves gen unused.
    if (c.layout == Layout::Town) {
        TownLayout town;
        town.nodeCount = c.nodes;
        town.flaggedCount = c.flagged;
        town.seed = c.seed;
        in = buildSimulationInputs(*generateTownNetwork(town));
        in.maxAggNodes = c.maxCount;
        return in;
    }
    const auto n = static_cast<arma::uword>(c.nodes);
    in.nodePositions.set_size(n, 2);
    in.nodeTypes.set_size(n);
    for (arma::uword i = 0; i < n; ++i) {
        double x = 0;
        double y = 0;
        switch (c.layout) {
        case Layout::Dense:
            // The comma operator evaluates x before y, which fixes the order of the two draws.
            x = 150 * unit(gen), y = 150 * unit(gen);
            break;
        case Layout::Sparse:
            // The side of the square grows with the node count: 60 nodes spread over 3600 m.
            x = 60 * c.nodes * unit(gen), y = 60 * c.nodes * unit(gen);
            break;
        case Layout::Chain:
            // Along the chain, neighbours are between 100 and 140 m apart: node 1 lies from 120 to
            // 140 m, node 2 from 240 to 260 m.
            x = 120.0 * static_cast<double>(i) + 20 * unit(gen), y = 10 * unit(gen);
            break;
        case Layout::TwoClusters:
            // Odd nodes form the second cluster, 2500 m away.
            x = (i % 2 ? 2500.0 : 0.0) + 200 * unit(gen), y = 200 * unit(gen);
            break;
        case Layout::Unreachable:
            // Nodes 3, 10, 17 and so on are moved out by their own index, to 150 km, 500 km and
            // 850 km, so they are far from each other as well as from the rest.
            x = (i % 7 == 3 ? 50000.0 * static_cast<double>(i) : 0.0) + 300 * unit(gen);
            y = 300 * unit(gen);
            break;
        // Coincident and roof layouts end up here; a town has already returned.
        default:
            x = 250 * unit(gen), y = 250 * unit(gen);
            break;
        }
        // Nodes 2, 5, 8 and so on take the place of the node before them, which gives pairs at
        // distance zero. Index i - 1 is valid because the smallest such i is 2.
        if (c.layout == Layout::Coincident && i % 3 == 2) {
            x = in.nodePositions(i - 1, 0);
            y = in.nodePositions(i - 1, 1);
        }
        in.nodePositions(i, 0) = x;
        in.nodePositions(i, 1) = y;
        // Roof layouts draw nothing here; the others draw a type from 0 to 4.
        in.nodeTypes(i) = c.layout == Layout::RoofAntennas ? 4 : static_cast<double>(gen() % 5);
    }
    // Moves node 0 to the origin and the others with it.
    in.nodePositions.each_row() -= in.nodePositions.row(0);
    in.nodeAttenuations.set_size(n);
    for (arma::uword i = 0; i < n; ++i)
        in.nodeAttenuations(i) = nodeAttenuation(static_cast<int>(in.nodeTypes(i)), 1);
    std::vector<arma::uword> all(n);
    std::iota(all.begin(), all.end(), arma::uword{0});
    std::shuffle(all.begin(), all.end(), gen);
    // Taking the front of a shuffled list gives distinct nodes. The limit matters for small
    // networks: seed 15 asks for 4 flagged nodes among 3 and gets 3. Sorting afterwards puts the
    // indices in rising order.
    all.resize(static_cast<size_t>(std::min(c.flagged, c.nodes)));
    std::sort(all.begin(), all.end());
    in.aggregationIndices = arma::urowvec(all);
    in.maxAggNodes = c.maxCount;
    in.latitudes.zeros(n);
    in.longitudes.zeros(n);
    return in;
}

bool sameBits(const arma::mat& a, const arma::mat& b)
{
    // An empty matrix has no storage to compare (and memcmp must not see its null pointer).
    return a.n_rows == b.n_rows && a.n_cols == b.n_cols
           && (a.n_elem == 0 || std::memcmp(a.memptr(), b.memptr(), a.n_elem * sizeof(double)) == 0);
}

// What a run produces, ranked as the run control ranks it.
struct RankedRun {
    bool failed = false;
    std::string error;
    ResultsTable table;
    arma::mat rankVector;
    std::vector<std::vector<arma::uword>> unreachable;
    CutEdgeList cut;
    std::vector<int> progress;
};

RankedRun run(const SimulationInputs& inputs, const CSimulationEngine& engine)
{
    RankedRun r;
    // A fresh TestRun per call keeps a cancel request or progress handler of one run out of the
    // next.
    TestRun testRun;
    testRun.notifier.onProgress = [&](int p) { r.progress.push_back(p); };
    try {
        SimulationOutcome outcome = RunSimulation(inputs, engine, testRun.context);
        r.cut = outcome.minimalCut;
        r.unreachable = outcome.unreachable;
        r.table = outcome.table;
        // Ranking reorders r.table in place, so later comparisons see ranked rows. A table without
        // rows is not ranked and leaves rankVector empty, which sameBits accepts.
        if (r.table.rowCount() > 0)
            r.rankVector = rankResults(r.table);
    } catch (const std::exception& e) {
        r.failed = true;
        r.error = e.what();
    }
    return r;
}

void expectSame(const RankedRun& oracle, const RankedRun& fast, const std::string& what)
{
    // ASSERT leaves this function but not the caller, so the remaining cases still run.
    ASSERT_EQ(oracle.failed, fast.failed) << what << ": " << oracle.error << " / " << fast.error;
    EXPECT_EQ(oracle.error, fast.error) << what;
    // The loops below index both tables by the oracle's row count, so a difference must stop here.
    ASSERT_EQ(oracle.table.rowCount(), fast.table.rowCount()) << what;
    for (arma::uword row = 0; row < oracle.table.rowCount(); ++row)
        for (arma::uword col = 0; col < oracle.table.columnCount(); ++col)
            EXPECT_TRUE(sameBits(oracle.table.dense(row, col), fast.table.dense(row, col)))
                << what << ": row " << row << " column " << col;
    EXPECT_TRUE(sameBits(oracle.rankVector, fast.rankVector)) << what;
    // Progress is left out of the comparison, since candidates running side by side may report
    // differently.
    EXPECT_EQ(oracle.unreachable, fast.unreachable) << what;
    EXPECT_EQ(oracle.cut, fast.cut) << what;
}

std::vector<Case> propertyCases()
{
    std::vector<Case> cases;
    const Layout layouts[] = {Layout::Dense,        Layout::Sparse,      Layout::Town,
                              Layout::Chain,        Layout::TwoClusters, Layout::Coincident,
                              Layout::RoofAntennas, Layout::Unreachable};
    unsigned seed = 1;
    // Mostly small networks, where every corner of the layouts shows, and a few larger ones.
    for (int round = 0; round < 4; ++round)
        for (Layout layout : layouts) {
            // The multiplication scatters sizes over 2 to 30: seed 1 gives 7919 % 29 = 2, thus 4
            // nodes, with 2 flagged and sets of up to 2.
            const int nodes = 2 + static_cast<int>((seed * 7919u) % 29u);
            cases.push_back(
                {layout, nodes, 1 + static_cast<int>(seed % 4), 1 + static_cast<int>(seed % 2), seed});
            // Seeds keep rising across rounds and layouts, so no two cases share one.
            ++seed;
        }
    for (Layout layout : {Layout::Town, Layout::Dense, Layout::TwoClusters, Layout::Unreachable})
        cases.push_back({layout, 60, 3, 2, seed++});
    cases.push_back({Layout::Town, 150, 3, 1, seed++});
    cases.push_back({Layout::Sparse, 60, 2, 1, seed++});
    return cases;
}

} // namespace

// The fast engine gives the reference engine's results bit for bit, with one thread and with several.
TEST(FastEngine, SameResultsAsTheReferenceEngineBitForBit)
{
    int compared = 0;
    for (const Case& c : propertyCases()) {
        const SimulationInputs inputs = makeInputs(c);
        // The reference result does not depend on the thread count, so it is computed once per
        // case.
        const RankedRun oracle = run(inputs, CReferenceEngine());
        for (unsigned threads : {1u, 3u}) {
            const RankedRun fast = run(inputs, CFastEngine(threads));
            expectSame(oracle, fast, describe(c) + " threads=" + std::to_string(threads));
            // 32 small and 6 larger cases with two thread counts make 76.
            ++compared;
        }
    }
    RecordProperty("comparedRuns", compared);
}

// Progress rises monotonically to 100 while candidates run side by side.
TEST(FastEngine, ProgressIsMonotonic)
{
    const RankedRun fast = run(makeInputs({Layout::Town, 40, 6, 1, 11}), CFastEngine(4));
    ASSERT_FALSE(fast.failed) << fast.error;
    ASSERT_FALSE(fast.progress.empty());
    EXPECT_TRUE(std::is_sorted(fast.progress.begin(), fast.progress.end()));
    EXPECT_EQ(fast.progress.back(), 100);
    // Guards against a run that reports little more than its start and end, which would pass the
    // order check easily.
    EXPECT_GT(fast.progress.size(), 3u);
}

// A cancel request during the run ends every running candidate with the cancellation error.
TEST(FastEngine, CancelStopsTheRun)
{
    TestRun testRun;
    // The request comes with the report that opens the evaluation: the workers may finish a town
    // this small before a later report reaches the calling thread.
    testRun.notifier.onProgress = [&](int) { testRun.session.requestCancelSimulation(); };
    const SimulationInputs inputs = makeInputs({Layout::Town, 40, 6, 1, 12});
    try {
        // Reaching the line after this call means that no exception came, which counts as a
        // failure.
        RunSimulation(inputs, CFastEngine(3), testRun.context);
        ADD_FAILURE() << "the run was not cancelled";
    } catch (const RunCancelled&) {
    } catch (const std::exception& e) {
        ADD_FAILURE() << "not the cancellation error: " << e.what();
    }
}
