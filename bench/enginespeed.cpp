// The reference engine (the oracle) against the fast engine on generated towns: run times, their ratios,
// where the fast engine spends its time, its growth from 300 to 600 nodes and the peak memory of the larger
// run on one thread and on all threads. --large-only measures the larger town alone; --suggest N times
// the repair suggestions for a town of N nodes instead.
//
//   velora_bench_engine [--nodes N] [--large N] [--candidates C] [--threads T] [--no-oracle] [--large-only]
//                       [--suggest N]

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "analysis/repairsuggestions.h"
#include "engine/candidates.h"
#include "engine/channelmodel.h"
#include "engine/driver.h"
#include "engine/fast/fastadmission.h"
#include "engine/fast/fastengine.h"
#include "engine/fast/fastminimalcut.h"
#include "engine/fast/fastrouting.h"
#include "engine/linkmetrics.h"
#include "engine/minimalcut.h"
#include "engine/parallel.h"
#include "engine/referenceengine.h"
#include "engine/run/callbacknotifier.h"
#include "engine/run/runcontext.h"
#include "engine/run/runsession.h"
#include "engine/simulationinputs.h"
#include "engine/towngenerator.h"
#include "model/network.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    // The clock is steady, so a change of the system time during a run cannot distort or negate a
    // result.
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A zero in `suggest` means the mode is off. When both are given, `suggest` wins over `largeOnly`,
// because main tests it first.
struct Options {
    int nodes = 300;
    int large = 600;
    int candidates = 10;
    unsigned threads = defaultEngineThreads();
    bool oracle = true;
    bool largeOnly = false;
    int suggest = 0;
};

// The seed is fixed, so every call with the same arguments asks for the same town. Runs, engines
// and the child processes can therefore be compared with each other.
SimulationInputs town(int nodes, int candidates)
{
    TownLayout layout;
    layout.nodeCount = nodes;
    layout.flaggedCount = candidates;
    layout.seed = 1;
    return buildSimulationInputs(*generateTownNetwork(layout));
}

struct Timed {
    double seconds;
    SimulationOutcome outcome;
};

Timed timedRun(const SimulationInputs& inputs, const CSimulationEngine& engine)
{
    // Session, notifier and context are new for each run, so no run state passes from one timing
    // to the next. The context is built from the other two and must be declared after them, so
    // that it is destroyed first.
    CRunSession session;
    CCallbackRunNotifier notifier(session);
    CRunContext context(notifier, session);
    const auto start = Clock::now();
    SimulationOutcome outcome = RunSimulation(inputs, engine, context);
    // A braced list is evaluated from left to right, so the clock is read before the outcome is
    // moved.
    return {secondsSince(start), std::move(outcome)};
}

// The machine may be shared: the fast engine's time is the best of a few runs.
Timed bestOf(int runs, const SimulationInputs& inputs, const CSimulationEngine& engine)
{
    // The first run is unconditional: a `runs` of zero or less still gives one result. The outcome
    // returned belongs to the fastest run, and the best one so far stays in memory while the next
    // run goes on.
    Timed best = timedRun(inputs, engine);
    for (int i = 1; i < runs; ++i) {
        Timed next = timedRun(inputs, engine);
        if (next.seconds < best.seconds)
            best = std::move(next);
    }
    return best;
}

// Equality here means bit for bit, with no tolerance: 0.0 and -0.0 count as different, while two
// NaNs with the same bits count as equal. The dimensions are compared first, so that the loops can
// index both tables with the bounds of `a`.
bool sameTable(const ResultsTable& a, const ResultsTable& b)
{
    if (a.rowCount() != b.rowCount() || a.columnCount() != b.columnCount())
        return false;
    for (arma::uword r = 0; r < a.rowCount(); ++r)
        for (arma::uword c = 0; c < a.columnCount(); ++c) {
            const arma::mat x = a.dense(r, c);
            const arma::mat y = b.dense(r, c);
            // The element counts must match before memcmp, which reads as many doubles from `y` as
            // `x` has. Empty cells skip it, as they have no data to point at.
            if (x.n_elem != y.n_elem
                || (x.n_elem > 0 && std::memcmp(x.memptr(), y.memptr(), x.n_elem * sizeof(double)) != 0))
                return false;
        }
    return true;
}

// The fast admission with a stopwatch around its work.
class CTimedAdmission : public CFastSlotAdmission {
public:
    using CFastSlotAdmission::CFastSlotAdmission;
    // Sums both overrides over the life of the object. The sum holds only while neither base
    // method calls the other virtually, since the inner time would then be added twice.
    double seconds = 0;

    Decision tryGrownSet(const arma::vec& gamma, const InterferenceSystem& grown,
                         const SimulationParameters& params) override
    {
        const auto start = Clock::now();
        // The qualified name calls the base version directly; a plain call would come back to this
        // override without end.
        Decision d = CFastSlotAdmission::tryGrownSet(gamma, grown, params);
        seconds += secondsSince(start);
        return d;
    }
    arma::vec powersOf(const arma::vec& gamma, const InterferenceSystem& system,
                       const SimulationParameters& params) override
    {
        const auto start = Clock::now();
        arma::vec p = CFastSlotAdmission::powersOf(gamma, system, params);
        seconds += secondsSince(start);
        return p;
    }
};

// Where one thread of the fast engine spends a run, stage by stage.
void printProfile(const SimulationInputs& inputs)
{
    // Started before the parameters and the channel matrix, so that everything not timed by itself
    // below ends up in `other`.
    const auto runStart = Clock::now();
    const SimulationParameters params = makeSimulationParameters(inputs.bandwidthHz);
    const arma::mat G = ComputeChannelMatrix(inputs.nodePositions, inputs.nodeAttenuations, inputs.nodeTypes);
    const arma::mat metrics = ComputeLinkMetrics(G, params);
    auto start = Clock::now();
    // The cut itself is dropped; only its time is wanted. The last argument keeps it to one
    // thread, like the rest of the profile.
    ComputeMinimalCutFast(metrics, goodLinkLimit, 1);
    const double cut = secondsSince(start);
    CRunSession session;
    CCallbackRunNotifier notifier(session);
    notifier.onYield = [] {};
    const CRunContext context(notifier, session);
    const std::vector<arma::urowvec> candidates =
        EnumerateCandidates(inputs.aggregationIndices, inputs.minAggNodes, inputs.maxAggNodes, context);
    start = Clock::now();
    const auto routes = routeFromSink(metrics, candidates);
    const double routing = secondsSince(start);

    double slots = 0;
    double power = 0;
    CFastSlotAdmission::Counts counts;
    const arma::uword n = G.n_rows;
    // Without routes the loop does not run at all, and scheduling and power control are reported
    // as zero.
    for (std::size_t k = 0; k < candidates.size() && routes; ++k) {
        // Each candidate gets its own admission, whose stopwatch and counts start afresh. That is
        // why they are added to the totals after each evaluation.
        CTimedAdmission admission(params.maxTxPowerMw, context);
        start = Clock::now();
        evaluateRoutedCandidate({n, inputs.dataRate, params, G, metrics}, candidates[k], (*routes)[k],
                                context, admission, [](int) {});
        // This time includes the admission's own, so `power` is a part of `slots` and not a stage
        // beside it.
        slots += secondsSince(start);
        power += admission.seconds;
        counts.decided += admission.counts().decided;
        counts.eigenChecked += admission.counts().eigenChecked;
        counts.singleEigen += admission.counts().singleEigen;
        counts.fullPowers += admission.counts().fullPowers;
    }
    const double total = secondsSince(runStart);
    // `power` is not subtracted because `slots` already contains it. With total 2.0, cut 0.2,
    // routing 0.5, slots 1.0 and power 0.7, other is 0.3 and scheduling 1.0 - 0.7 = 0.3, and the
    // five printed stages add up to 2.0 again.
    const double other = total - cut - routing - slots;
    std::printf("profile of one thread (%.3f s):\n", total);
    std::printf("  routing        %8.3f s  %5.1f %%\n", routing, 100 * routing / total);
    std::printf("  scheduling     %8.3f s  %5.1f %%\n", slots - power, 100 * (slots - power) / total);
    std::printf("  power control  %8.3f s  %5.1f %%\n", power, 100 * power / total);
    std::printf("  minimal cut    %8.3f s  %5.1f %%\n", cut, 100 * cut / total);
    std::printf("  other          %8.3f s  %5.1f %%\n", other, 100 * other / total);
    std::printf("  grown sets decided by LU %llu, by eigen-decomposition %llu; final powers from one "
                "eigen-decomposition %llu, from balancePowers %llu\n",
                counts.decided, counts.eigenChecked, counts.singleEigen, counts.fullPowers);
}

// What a run in a child process reports to the bench.
struct ChildRun {
    // The struct crosses the pipe as raw bytes, so it must stay trivially copyable: no strings,
    // vectors or pointers. The child fills in `seconds` and `rows`, the parent `peakMiB`.
    double seconds = 0;
    double peakMiB = 0;
    unsigned long long rows = 0;
};

// Runs the fast engine on `threads` threads on the larger town in a child process, so that its peak
// memory is its own.
std::optional<ChildRun> runLargeInChild(const Options& o, unsigned threads, int runs)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return std::nullopt;
    // If fork fails, -1 takes the parent's path: no writer is left once the parent closes its end,
    // so read meets the end of the file and the result is nullopt.
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        // The town is built after the fork, so its memory counts towards the child.
        const SimulationInputs inputs = town(o.large, o.candidates);
        const Timed best = bestOf(runs, inputs, CFastEngine(threads));
        const ChildRun report{best.seconds, 0, best.outcome.table.rowCount()};
        (void)!write(pipeEnds[1], &report, sizeof report);
        // _exit skips the flushing of stdio buffers. With exit, text the parent had printed but
        // not yet flushed could appear twice.
        _exit(0);
    }
    // Must come before the read: while the parent holds a write end, a child that dies without
    // reporting would leave the read waiting forever.
    close(pipeEnds[1]);
    ChildRun report;
    // Blocks until the child has finished its runs. An error (-1) or a short read fails the
    // comparison as well.
    const bool got = read(pipeEnds[0], &report, sizeof report) == sizeof report;
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    // Done even when no report came, so that the child is reaped. The usage is that of this child
    // alone, not the maximum over all children so far.
    wait4(child, &status, 0, &usage);
    if (!got)
        return std::nullopt;
    // Linux gives ru_maxrss in KiB: 204800 becomes 200.0 MiB.
    report.peakMiB = usage.ru_maxrss / 1024.0;
    return report;
}

void printLargeRun(const Options& o, unsigned threads, const std::optional<ChildRun>& run)
{
    if (!run) {
        std::printf("the %d-node run on %u threads failed\n", o.large, threads);
        return;
    }
    std::printf("%d nodes, %u threads: %.3f s, peak memory %.1f MiB, %llu result rows\n", o.large, threads,
                run->seconds, run->peakMiB, run->rows);
}

void printGrowth(const Options& o, double smallSeconds)
{
    // One thread and the best of three, to set against `smallSeconds`, which is also a best time
    // on one thread. The run on all threads below is made once and does not enter the ratio.
    const std::optional<ChildRun> one = runLargeInChild(o, 1, 3);
    printLargeRun(o, 1, one);
    // With the default sizes the nodes double, so purely cubic growth would give 8: 0.5 s would
    // become 4.0 s, within the target of 10.
    if (one)
        std::printf("growth: fast, 1 thread, %d nodes %.3f s / %d nodes %.3f s = %.2f (target <= 10)\n",
                    o.large, one->seconds, o.nodes, smallSeconds, one->seconds / smallSeconds);
    printLargeRun(o, o.threads, runLargeInChild(o, o.threads, 1));
}

// The repair search on a generated town, which is weak at every size of interest.
void printSuggest(const Options& o)
{
    TownLayout layout;
    layout.nodeCount = o.suggest;
    layout.flaggedCount = o.candidates;
    layout.seed = 1;
    const auto network = generateTownNetwork(layout);
    RepairOptions options;
    options.threads = o.threads;
    // Started after the town is generated, so only the search is timed.
    const auto start = Clock::now();
    const RepairPlan plan = suggestRepairs(*network, options);
    std::printf("suggest, %d nodes, %u threads: %.3f s, cut %zu -> %zu with %zu changes\n", o.suggest,
                o.threads, secondsSince(start), plan.minimalCutBefore, plan.minimalCutAfter,
                plan.suggestions.size());
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that needs a value but comes last matches no branch that takes one, and so
        // ends in the usage message with exit code 1.
        const bool hasValue = i + 1 < argc;
        if (a == "--nodes" && hasValue)
            o.nodes = std::stoi(argv[++i]);
        else if (a == "--large" && hasValue)
            o.large = std::stoi(argv[++i]);
        else if (a == "--candidates" && hasValue)
            o.candidates = std::stoi(argv[++i]);
        else if (a == "--threads" && hasValue)
            o.threads = static_cast<unsigned>(std::stoul(argv[++i]));
        else if (a == "--no-oracle")
            o.oracle = false;
        else if (a == "--large-only")
            o.largeOnly = true;
        else if (a == "--suggest" && hasValue)
            o.suggest = std::stoi(argv[++i]);
        else {
            std::fprintf(stderr,
                         "usage: %s [--nodes N] [--large N] [--candidates C] [--threads T] [--no-oracle] "
                         "[--large-only] [--suggest N]\n",
                         argv[0]);
            return 1;
        }
    }
    if (o.suggest > 0) {
        printSuggest(o);
        return 0;
    }
    if (o.largeOnly) {
        printLargeRun(o, o.threads, runLargeInChild(o, o.threads, 1));
        return 0;
    }
    const SimulationInputs inputs = town(o.nodes, o.candidates);
    std::printf("town of %d nodes, %d candidate sets, %u cores\n", o.nodes, o.candidates,
                defaultEngineThreads());

    // Both results are kept whole, not just their times, because their tables are compared with
    // the reference below.
    const Timed one = bestOf(5, inputs, CFastEngine(1));
    const Timed all = bestOf(5, inputs, CFastEngine(o.threads));
    std::printf("fast, 1 thread:    %8.3f s (best of 5)\n", one.seconds);
    std::printf("fast, %2u threads:  %8.3f s (best of 5)\n", o.threads, all.seconds);
    if (o.oracle) {
        const Timed oracle = timedRun(inputs, CReferenceEngine());
        std::printf("reference:         %8.3f s\n", oracle.seconds);
        // A reference time of 60 s against 1.5 s prints 40.0x. The reference runs once, while the
        // fast times are the best of five.
        std::printf("speed-up, 1 thread:   %7.1fx (target >= 30)\n", oracle.seconds / one.seconds);
        std::printf("speed-up, %2u threads: %7.1fx (target >= 100)\n", o.threads,
                    oracle.seconds / all.seconds);
        // Both fast runs are checked, so a difference that appears only with several threads shows
        // too. A "NO" is only printed; the exit code stays 0.
        const bool same = sameTable(oracle.outcome.table, one.outcome.table)
                          && sameTable(oracle.outcome.table, all.outcome.table);
        std::printf("results identical to the reference engine: %s\n", same ? "yes" : "NO");
    }
    printProfile(inputs);
    // Uses the one-thread time from above, so it works without the reference run too.
    printGrowth(o, one.seconds);
    return 0;
}
