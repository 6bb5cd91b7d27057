#include <benchmark/benchmark.h>

#include "engine/driver.h"
#include "engine/minimalcut.h"
#include "engine/run/callbacknotifier.h"
#include "engine/simulationinputs.h"
#include "engine/towngenerator.h"
#include "model/network.h"

namespace {

// A whole run (channel to results table) on a generated town with five flagged nodes. A layout
// that is not robust is simulated anyway, as "Perform nevertheless" would.
void BM_RunSimulation(benchmark::State& state)
{
    TownLayout layout;
    layout.nodeCount = static_cast<int>(state.range(0));
    layout.flaggedCount = 5;
    layout.seed = 2024;
    const auto network = generateTownNetwork(layout);
    const SimulationInputs inputs = buildSimulationInputs(*network);
    CCallbackRunNotifier notifier;
    notifier.onYield = [] {};
    arma::uword rows = 0;
    for (auto _ : state) {
        const ResultsTable table = RunSimulation(inputs, notifier);
        rows = table.n_rows;
        benchmark::DoNotOptimize(rows);
    }
    state.counters["results"] = static_cast<double>(rows);
    state.counters["minimalCut"] = static_cast<double>(lastMinimalCutEdges().size());
}

} // namespace

BENCHMARK(BM_RunSimulation)->Arg(50)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
