#pragma once
#include <armadillo>
#include <cstddef>
#include <string_view>

#include "common/resultstable.h"

class CArchiveReader;

// The Armadillo binary stream inside a results file: a field of matrices ("ARMA_FLD_BIN") followed
// by one more matrix ("ARMA_MAT_BIN_FN008"). Armadillo reads the numbers it finds in a header and
// allocates that much at once, so every header is checked against the bytes that remain before
// Armadillo is asked to load anything.
class CArmaStreamReader {
public:
    // `block` is the stream; `blockOffset` its position in the file, for error messages.
    CArmaStreamReader(std::string_view block, std::size_t blockOffset, const CArchiveReader& archive);

    arma::field<arma::mat> readField(const char* field);
    // The next matrix; an empty matrix and false when the stream has ended.
    bool readMatrix(arma::mat& matrix, const char* field);

private:
    // Checks one matrix header and its data; returns the offset after the matrix.
    std::size_t checkMatrix(std::size_t at, const char* field) const;
    std::size_t expectText(std::size_t at, std::string_view text, const char* field) const;
    std::size_t readNumber(std::size_t at, char terminator, std::uint64_t& value, const char* field) const;
    [[noreturn]] void fail(std::size_t at, const char* field, const std::string& problem) const;
    // Lets Armadillo load the checked bytes from `start` on; running out of memory is reported at
    // `start`.
    template <typename Loaded> bool loadChecked(Loaded& loaded, std::size_t start, const char* field) const;

    std::string_view m_Block;
    std::size_t m_nBlockOffset;
    const CArchiveReader& m_Archive;
    std::size_t m_nPos = 0;
};

// Armadillo's binary form of a table and a vector, one after the other (a sparse cell as the dense
// matrix it stands for). Throws std::runtime_error
// with Armadillo's message when it cannot write them.
std::string writeArmaStream(const ResultsTable& table, const arma::mat& vector);
