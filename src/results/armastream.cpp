/*
 * Turns a results table and a vector into one Armadillo byte stream and reads such a stream back.
 * Reading goes over the bytes twice: first the headers are walked and each claimed size is
 * compared with the bytes left, then Armadillo parses the same bytes from the start offset.
 * readField must come first and readMatrix after it, since both continue from m_nPos, which moves
 * only after a successful load. A malformed header ends in fail, which does not return, so callers
 * use the returned offsets without further tests.
 */
#include "results/armastream.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "model/archive.h"

namespace {

constexpr std::string_view kFieldHeader = "ARMA_FLD_BIN\n";
constexpr std::string_view kMatrixHeader = "ARMA_MAT_BIN_FN008\n";
// "ARMA_MAT_BIN_FN008\n0 0\n": the smallest cell a field can hold.
constexpr std::size_t kMinMatrixBytes = kMatrixHeader.size() + 4;

// Armadillo reads a stream from its current position; wrapping the checked bytes in a stream keeps
// its own parser in charge of the values.
class BlockStream : public std::istringstream {
public:
    // The stream owns a copy of the bytes, and the copy runs to the end of the block, not just to
    // the end of the table or matrix being loaded.
    BlockStream(std::string_view bytes, std::size_t from)
        : std::istringstream(std::string(bytes.substr(from)), std::ios::binary)
    {
    }
};

} // namespace

CArmaStreamReader::CArmaStreamReader(std::string_view block, std::size_t blockOffset,
                                     const CArchiveReader& archive)
    : m_Block(block), m_nBlockOffset(blockOffset), m_Archive(archive)
{
}

void CArmaStreamReader::fail(std::size_t at, const char* field, const std::string& problem) const
{
    m_Archive.fail(m_nBlockOffset + at, field, problem);
}

std::size_t CArmaStreamReader::expectText(std::size_t at, std::string_view text, const char* field) const
{
    // substr clips at the end of the block, so a truncated header compares unequal instead of
    // being read past the end. The message drops the last character of the text, its newline.
    if (m_Block.substr(at, text.size()) != text)
        fail(at, field, "expected \"" + std::string(text.substr(0, text.size() - 1)) + "\"");
    return at + text.size();
}

std::size_t CArmaStreamReader::readNumber(std::size_t at, char terminator, std::uint64_t& value,
                                          const char* field) const
{
    const std::size_t start = at;
    value = 0;
    while (at < m_Block.size() && m_Block[at] >= '0' && m_Block[at] <= '9') {
        // Eighteen digits stay below 10^18, so value cannot overflow 64 bits; a nineteenth digit
        // is refused.
        if (at - start >= 18)
            fail(start, field, "size too large");
        value = value * 10 + static_cast<std::uint64_t>(m_Block[at] - '0');
        ++at;
    }
    if (at == start || at >= m_Block.size() || m_Block[at] != terminator)
        fail(start, field, "malformed size");
    return at + 1;
}

std::size_t CArmaStreamReader::checkMatrix(std::size_t at, const char* field) const
{
    const std::size_t start = at;
    std::uint64_t rows = 0;
    std::uint64_t cols = 0;
    at = expectText(at, kMatrixHeader, field);
    at = readNumber(at, ' ', rows, field);
    at = readNumber(at, '\n', cols, field);
    const std::size_t left = m_Block.size() - at;
    // Dividing avoids the overflow that rows * cols * 8 could have. With 100 bytes left and 3
    // columns, 100 / 8 / 3 gives 4: four rows (96 bytes) pass, five (120 bytes) fail. Zero columns
    // need no data and would divide by zero.
    if (cols != 0 && rows > left / 8 / cols)
        fail(start, field,
             std::to_string(rows) + " x " + std::to_string(cols)
                 + " matrix runs past the end of the results block (" + std::to_string(left)
                 + " bytes left)");
    return at + static_cast<std::size_t>(rows * cols * 8);
}

template <typename Loaded>
bool CArmaStreamReader::loadChecked(Loaded& loaded, std::size_t start, const char* field) const
{
    // The stream is built inside the try because its copy of the bytes can run out of memory too.
    try {
        BlockStream stream(m_Block, start);
        return loaded.quiet_load(stream, arma::arma_binary);
    } catch (const std::bad_alloc&) {
        fail(start, field, std::string("not enough memory for the ") + field);
    }
}

arma::field<arma::mat> CArmaStreamReader::readField(const char* field)
{
    const std::size_t start = m_nPos;
    std::uint64_t rows = 0;
    std::uint64_t cols = 0;
    std::size_t at = expectText(m_nPos, kFieldHeader, field);
    at = readNumber(at, '\n', rows, field);
    at = readNumber(at, '\n', cols, field);
    const std::size_t left = m_Block.size() - at;
    // A cell takes at least 23 bytes, which bounds the cell count before the loop below and before
    // Armadillo allocates the cells.
    if (cols != 0 && rows > left / kMinMatrixBytes / cols)
        fail(start, field,
             std::to_string(rows) + " x " + std::to_string(cols)
                 + " cells run past the end of the results block");
    for (std::uint64_t i = 0; i < rows * cols; ++i)
        at = checkMatrix(at, field);

    arma::field<arma::mat> table;
    if (!loadChecked(table, start, field))
        fail(start, field, "Armadillo cannot read the table");
    // The next read starts where the header walk ended, whatever position Armadillo's own stream
    // reached.
    m_nPos = at;
    return table;
}

bool CArmaStreamReader::readMatrix(arma::mat& matrix, const char* field)
{
    // Cleared first so that an ended stream leaves no old values in the caller's matrix.
    matrix.reset();
    if (m_nPos >= m_Block.size())
        return false;
    const std::size_t start = m_nPos;
    const std::size_t end = checkMatrix(m_nPos, field);
    if (!loadChecked(matrix, start, field))
        fail(start, field, "Armadillo cannot read the matrix");
    m_nPos = end;
    return true;
}

namespace {

// A sparse cell in the bytes Armadillo writes for the dense matrix it stands for, a column at a time.
void writeSparseCell(std::ostream& stream, const arma::sp_mat& cell)
{
    stream << kMatrixHeader << cell.n_rows << ' ' << cell.n_cols << '\n';
    std::vector<double> column(cell.n_rows);
    for (arma::uword col = 0; col < cell.n_cols; ++col) {
        // One buffer serves all columns, so without this the entries of the previous column would
        // be written again. A 3 x 1 cell holding 5 in row 1 comes out as 0, 5, 0.
        std::fill(column.begin(), column.end(), 0.0);
        for (arma::uword k = cell.col_ptrs[col]; k < cell.col_ptrs[col + 1]; ++k)
            column[cell.row_indices[k]] = cell.values[k];
        stream.write(reinterpret_cast<const char*>(column.data()),
                     static_cast<std::streamsize>(column.size() * sizeof(double)));
    }
}

} // namespace

std::string writeArmaStream(const ResultsTable& table, const arma::mat& vector)
{
    std::ostringstream stream(std::ios::binary);
    // Armadillo's field header, then the cells in its column-major order.
    stream << kFieldHeader << table.rowCount() << '\n' << table.columnCount() << '\n';
    for (arma::uword col = 0; col < table.columnCount(); ++col)
        for (arma::uword row = 0; row < table.rowCount(); ++row) {
            if (const arma::sp_mat* sparse = table.sparseCell(row, col))
                writeSparseCell(stream, *sparse);
            else if (!table(row, col).quiet_save(stream, arma::arma_binary))
                throw std::runtime_error("field::save(): couldn't write to the given stream");
        }
    // writeSparseCell returns no status, so its failed writes are noticed here through the state
    // of the stream.
    if (!stream)
        throw std::runtime_error("field::save(): couldn't write to the given stream");
    if (!vector.quiet_save(stream, arma::arma_binary))
        throw std::runtime_error("Mat::save(): couldn't write to the given stream");
    return std::move(stream).str();
}
