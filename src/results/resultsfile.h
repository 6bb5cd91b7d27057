#pragma once
#include <armadillo>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/resultstable.h"
#include "model/network.h"

// What a results file holds once read.
struct LoadedResults {
    double fileVersion = 0.0;
    ResultsTable table;
    arma::mat rankVector;
    std::unique_ptr<CNetwork> network;
    // Console lines of the matrix library for parts it could not read (the rank vector of a file
    // whose writer could not store it is left empty).
    std::vector<std::string> warnings;

    // The link metrics of row 0, from which the caller counts the minimal-cut edges.
    const arma::mat& firstLinkMetrics() const { return table(0, ColumnLinkMetrics); }
};

// The bytes of a results file: version header, the byte array with the table and the rank vector
// in Armadillo's binary format, then the network record without key. Throws std::runtime_error
// when the matrices cannot be written (nothing is saved then).
std::string storeResults(const ResultsTable& table, const arma::mat& rankVector, const CNetwork& network);
// Stores the results through a temporary file; throws FileError or std::runtime_error and leaves
// an existing file as it was.
void saveResultsFile(const std::string& path, const ResultsTable& table, const arma::mat& rankVector,
                     const CNetwork& network);

// Reads the bytes of a whole results file. Throws ArchiveError for a file that does not hold what
// it claims, and std::runtime_error "field::operator(): index out of bounds" for a table with no
// row or fewer than two columns.
LoadedResults loadResults(std::string_view fileBytes, const std::string& fileName);
// Reads a results file from disk (FileError when it cannot be read).
LoadedResults loadResultsFile(const std::string& path);

// The text of the matrix library for a matrix it could not read.
inline constexpr const char* kMatLoadFailure = "Mat::load(): couldn't load from the given stream";
inline constexpr const char* kTableIndexFailure = "field::operator(): index out of bounds";
