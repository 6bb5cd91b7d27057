#pragma once
#include <memory>
#include <vector>

#include <armadillo>

#include "common/resultstable.h"
#include "engine/simulationinputs.h"

class CRunContext;
class CSimulationEngine;

// A candidate set enters the results only when its finalLongestQueue is below this (strictly).
inline constexpr double queueLimit = 10.0;

// The results of a run with what the command line and the tests report beside the table.
struct SimulationOutcome {
    ResultsTable table;                                // rows in evaluation order
    std::vector<std::vector<arma::uword>> unreachable; // per table row
    arma::mat channelMatrix;
    std::shared_ptr<const arma::mat> linkMetrics; // the very matrix every table row holds
    CutEdgeList minimalCut;                       // of the good links, found before the robustness check
    std::size_t candidateCount = 0;
    bool backToPlanning = false; // the planner stopped at the robustness warning
};

// Runs every stage from the inputs to the unranked results table, with the engine's minimal cut,
// routing and evaluation. The table is empty when nothing was kept or the planner went back to
// planning.
SimulationOutcome RunSimulation(const SimulationInputs& inputs, const CSimulationEngine& engine,
                                CRunContext& context);

// Reorders the rows by candidate size, then finalLongestQueue (both ascending, ties keep their
// order) and returns the rank of each reordered row by finalLongestQueue alone (1 = best).
// `order`, when given, receives the original row of every reordered row.
arma::mat rankResults(ResultsTable& table, std::vector<arma::uword>* order = nullptr);
