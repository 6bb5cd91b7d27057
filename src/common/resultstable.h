#pragma once
#include <armadillo>
#include <utility>
#include <vector>

// The results of a run: one row per kept candidate set, four matrices per row.
using ResultsTable = arma::field<arma::mat>;

// Columns of a results table row.
enum ResultsColumn : arma::uword {
    ColumnApIndices = 0,         // 1 x r: the candidate's aggregation node indices, as doubles
    ColumnLinkMetrics = 1,       // N x N: the run's link metrics (the same in every row)
    ColumnLinkFlows = 2,         // N x N: this candidate's link flows in bit/s
    ColumnFinalLongestQueue = 3, // 1 x 1: this candidate's figure of merit
};
inline constexpr arma::uword kResultsColumnCount = 4;

// The edges (j, i), j < i, of a minimal cut of the good-link graph.
using CutEdge = std::pair<unsigned, unsigned>;
using CutEdgeList = std::vector<CutEdge>;
