/*
 * Holds a run's results as a table of shared, constant matrices. In each cell one of two pointers
 * is set, dense or sparse, and the other is null; the setters keep this rule, so a reader tests
 * one pointer and may then follow the other. Setting a cell replaces its pointers and not the
 * matrix behind them, which is why copies of a table keep what they had.
 */
#include "common/resultstable.h"

#include <stdexcept>

namespace {

const std::shared_ptr<const arma::mat>& emptyMatrix()
{
    // One empty matrix serves every cell that has not been set, so a new table allocates no matrix
    // per cell and yet has no null dense pointer.
    static const std::shared_ptr<const arma::mat> empty = std::make_shared<const arma::mat>();
    return empty;
}

} // namespace

ResultsTable::ResultsTable(arma::uword rows, arma::uword cols)
    : m_nRows(rows), m_nCols(cols), m_Cells(rows * cols, Cell{emptyMatrix(), nullptr})
{
}

const ResultsTable::Cell& ResultsTable::cell(arma::uword row, arma::uword col) const
{
    // The column needs its own check: one too large would otherwise land in the next row without
    // notice.
    if (row >= m_nRows || col >= m_nCols)
        throw std::out_of_range("field::operator(): index out of bounds");
    // With 4 columns, row 2 and column 1 give element 2 * 4 + 1 = 9.
    return m_Cells[row * m_nCols + col];
}

ResultsTable::Cell& ResultsTable::cell(arma::uword row, arma::uword col)
{
    // std::as_const selects the const overload with its range check; without it this function
    // would call itself for ever. Casting the const away is allowed because the table is not const
    // here.
    return const_cast<Cell&>(std::as_const(*this).cell(row, col));
}

const arma::mat& ResultsTable::operator()(arma::uword row, arma::uword col) const
{
    const Cell& c = cell(row, col);
    if (!c.dense)
        throw std::logic_error("the results cell is held sparse");
    return *c.dense;
}

bool ResultsTable::isSparse(arma::uword row, arma::uword col) const
{
    return cell(row, col).sparse != nullptr;
}

arma::sp_mat ResultsTable::sparse(arma::uword row, arma::uword col) const
{
    const Cell& c = cell(row, col);
    return c.sparse ? *c.sparse : arma::sp_mat(*c.dense);
}

arma::mat ResultsTable::dense(arma::uword row, arma::uword col) const
{
    const Cell& c = cell(row, col);
    return c.sparse ? arma::mat(*c.sparse) : *c.dense;
}

std::pair<arma::uword, arma::uword> ResultsTable::shape(arma::uword row, arma::uword col) const
{
    const Cell& c = cell(row, col);
    return c.sparse ? std::pair{c.sparse->n_rows, c.sparse->n_cols}
                    : std::pair{c.dense->n_rows, c.dense->n_cols};
}

void ResultsTable::set(arma::uword row, arma::uword col, arma::mat matrix)
{
    set(row, col, std::make_shared<const arma::mat>(std::move(matrix)));
}

void ResultsTable::set(arma::uword row, arma::uword col, std::shared_ptr<const arma::mat> matrix)
{
    // A null matrix would leave both pointers of the cell null, and the readers would then follow
    // the dense one.
    if (!matrix)
        matrix = emptyMatrix();
    cell(row, col) = {std::move(matrix), nullptr};
}

void ResultsTable::setSparse(arma::uword row, arma::uword col, arma::sp_mat matrix)
{
    cell(row, col) = {nullptr, std::make_shared<const arma::sp_mat>(std::move(matrix))};
}

void ResultsTable::reorderRows(const std::vector<arma::uword>& order)
{
    if (order.size() != m_nRows)
        throw std::invalid_argument("the new row order does not list every row");
    std::vector<Cell> cells;
    cells.reserve(m_Cells.size());
    // Copies the pointers only; the matrices stay where they are. With the order {2, 0, 1}, old
    // row 2 comes first, then old rows 0 and 1.
    for (arma::uword from : order)
        for (arma::uword col = 0; col < m_nCols; ++col)
            cells.push_back(cell(from, col));
    m_Cells = std::move(cells);
}

const arma::mat* ResultsTable::denseCell(arma::uword row, arma::uword col) const
{
    return cell(row, col).dense.get();
}

const arma::sp_mat* ResultsTable::sparseCell(arma::uword row, arma::uword col) const
{
    return cell(row, col).sparse.get();
}

ResultsTable ResultsTable::fromField(arma::field<arma::mat>&& field)
{
    ResultsTable table(field.n_rows, field.n_cols);
    for (arma::uword row = 0; row < field.n_rows; ++row)
        for (arma::uword col = 0; col < field.n_cols; ++col)
            table.set(row, col, std::move(field(row, col)));
    // Its matrices have been moved from, so the field is emptied and does not keep its old size
    // with nothing useful in it.
    field.reset();
    return table;
}
