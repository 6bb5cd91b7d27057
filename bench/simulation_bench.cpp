#include <benchmark/benchmark.h>

#include "engine/driver.h"
#include "engine/fast/fastengine.h"
#include "engine/parallel.h"
#include "engine/referenceengine.h"
#include "engine/run/callbacknotifier.h"
#include "engine/run/runcontext.h"
#include "engine/run/runsession.h"
#include "engine/simulationinputs.h"
#include "engine/towngenerator.h"
#include "model/network.h"

namespace {

// A whole run (channel to results table) on a generated town with five flagged nodes. A layout
// that is not robust is simulated anyway, as "Perform nevertheless" would.
void timeRun(benchmark::State& state, const CSimulationEngine& engine)
{
    TownLayout layout;
    layout.nodeCount = static_cast<int>(state.range(0));
    layout.flaggedCount = 5;
    layout.seed = 2024;
    const auto network = generateTownNetwork(layout);
    const SimulationInputs inputs = buildSimulationInputs(*network);
    CRunSession session;
    CCallbackRunNotifier notifier(session);
    notifier.onYield = [] {};
    SimulationOutcome outcome;
    for (auto _ : state) {
        CRunContext context(notifier, session);
        outcome = RunSimulation(inputs, engine, context);
        benchmark::DoNotOptimize(outcome.table.rowCount());
    }
    state.counters["results"] = static_cast<double>(outcome.table.rowCount());
    state.counters["minimalCut"] = static_cast<double>(outcome.minimalCut.size());
}

// The engine that users run, on every core.
void BM_RunSimulation(benchmark::State& state)
{
    timeRun(state, CFastEngine(defaultEngineThreads()));
}

// The reference engine, the oracle of the fast one, beside it.
void BM_RunSimulationReference(benchmark::State& state)
{
    timeRun(state, CReferenceEngine());
}

} // namespace

BENCHMARK(BM_RunSimulation)->Arg(50)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunSimulationReference)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
