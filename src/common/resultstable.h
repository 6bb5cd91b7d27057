#pragma once
#include <armadillo>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Columns of a results table row.
enum ResultsColumn : arma::uword {
    ColumnApIndices = 0,         // 1 x r: the candidate's aggregation node indices, as doubles
    ColumnLinkMetrics = 1,       // N x N: the run's link metrics (the same in every row)
    ColumnLinkFlows = 2,         // N x N: this candidate's link flows in bit/s
    ColumnFinalLongestQueue = 3, // 1 x 1: this candidate's figure of merit
};
inline constexpr arma::uword kResultsColumnCount = 4;

// What held a candidate set's queues above the limit, for the planner of a run that kept none.
struct QueueDiagnosis {
    std::vector<arma::uword> candidate; // its aggregation node indices
    double finalLongestQueue = 0.0;
    double meanLinksPerSlot = 0.0; // links that shared a slot, on average over the slots
    arma::uword flowLinkCount = 0; // links that carry traffic
    arma::uword queueFrom = 0;     // the link with the longest queue after the last slot
    arma::uword queueTo = 0;
    // The aggregation node whose links carry the most, the bits that reach its links per slot and
    // what its best link carries in a slot on its own at full power (a node takes part in one link
    // per slot).
    arma::uword busiestAggregation = 0;
    double aggregationArrivals = 0.0;
    double aggregationCapacity = 0.0;
};

// The results of a run: one row per kept candidate set, a matrix per column. A run's rows share
// one link metrics matrix, and their link flows (about N non-zero entries of N x N) are held
// sparse, so a kept row costs memory in proportion to N. A table read from a file holds its cells
// as the file has them. Copies share the cells, which never change once set.
class ResultsTable {
public:
    ResultsTable() = default;
    // A table of empty matrices.
    ResultsTable(arma::uword rows, arma::uword cols);

    arma::uword rowCount() const { return m_nRows; }
    arma::uword columnCount() const { return m_nCols; }

    // A cell held dense: every cell but a run's link flows. Throws std::logic_error for a cell
    // held sparse.
    const arma::mat& operator()(arma::uword row, arma::uword col) const;
    // Whether the cell is held sparse; then only sparse() and shape() read it.
    bool isSparse(arma::uword row, arma::uword col) const;
    // The cell as a sparse matrix, whichever way it is held (zeros of a dense cell are dropped).
    arma::sp_mat sparse(arma::uword row, arma::uword col) const;
    // The cell's number of rows and columns.
    std::pair<arma::uword, arma::uword> shape(arma::uword row, arma::uword col) const;
    // The cell as a dense matrix, whichever way it is held (a copy).
    arma::mat dense(arma::uword row, arma::uword col) const;
    // A row's link flows, sparse.
    arma::sp_mat linkFlows(arma::uword row) const { return sparse(row, ColumnLinkFlows); }

    void set(arma::uword row, arma::uword col, arma::mat matrix);
    // Shares the matrix with other cells and tables.
    void set(arma::uword row, arma::uword col, std::shared_ptr<const arma::mat> matrix);
    void setSparse(arma::uword row, arma::uword col, arma::sp_mat matrix);

    // Puts row order[k] at place k for every k; `order` is a permutation of the rows.
    void reorderRows(const std::vector<arma::uword>& order);

    // The cell held dense, or nullptr for a sparse one.
    const arma::mat* denseCell(arma::uword row, arma::uword col) const;
    // The cell held sparse, or nullptr for a dense one.
    const arma::sp_mat* sparseCell(arma::uword row, arma::uword col) const;

    // Why a run kept no row: the candidate set that came closest, when the run had one.
    const std::optional<QueueDiagnosis>& noResultReason() const { return m_NoResultReason; }
    void setNoResultReason(QueueDiagnosis reason) { m_NoResultReason = std::move(reason); }

    // A table whose cells are the field's matrices (moved, not copied).
    static ResultsTable fromField(arma::field<arma::mat>&& field);

private:
    struct Cell {
        std::shared_ptr<const arma::mat> dense;
        std::shared_ptr<const arma::sp_mat> sparse;
    };
    const Cell& cell(arma::uword row, arma::uword col) const;
    Cell& cell(arma::uword row, arma::uword col);

    arma::uword m_nRows = 0;
    arma::uword m_nCols = 0;
    std::vector<Cell> m_Cells; // row after row
    std::optional<QueueDiagnosis> m_NoResultReason;
};

// The edges (j, i), j < i, of a minimal cut of the good-link graph.
using CutEdge = std::pair<unsigned, unsigned>;
using CutEdgeList = std::vector<CutEdge>;
