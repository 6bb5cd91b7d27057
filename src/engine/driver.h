#pragma once
#include <vector>

#include <armadillo>

#include "common/resultstable.h"
#include "engine/simulationinputs.h"

class CRunNotifier;

// A candidate set enters the results only when its finalLongestQueue is below this (strictly).
inline constexpr double queueLimit = 10.0;

// The results of a run with what the command line and the tests report beside the table.
struct SimulationOutcome {
    ResultsTable table;                                // rows in evaluation order
    std::vector<std::vector<arma::uword>> unreachable; // per table row
    arma::mat channelMatrix;
    arma::mat linkMetrics;
    std::size_t candidateCount = 0;
    bool backToPlanning = false; // the planner stopped at the robustness warning
};

// Which engine evaluates the candidate sets: the plain stages one candidate after the other, or the
// fast engine with `threads` candidates at a time. Both give the same results bit for bit.
struct EngineChoice {
    bool fast = false;
    unsigned threads = 1;
};

// Runs every stage from the inputs to the unranked results table.
SimulationOutcome RunSimulationDetailed(const SimulationInputs& inputs, CRunNotifier& notifier,
                                        const EngineChoice& engine = {});
// The results table alone; empty when nothing was kept or the planner went back to planning.
ResultsTable RunSimulation(const SimulationInputs& inputs, CRunNotifier& notifier);

// Reorders the rows by candidate size, then finalLongestQueue (both ascending, ties keep their
// order) and returns the rank of each reordered row by finalLongestQueue alone (1 = best).
// `order`, when given, receives the original row of every reordered row.
arma::mat rankResults(ResultsTable& table, std::vector<arma::uword>* order = nullptr);
