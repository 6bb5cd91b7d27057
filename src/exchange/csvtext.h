#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Comma-separated text as spreadsheets write it: quoting as RFC 4180, the delimiter "," ";" or tab
// (whichever the header line uses most, or the one a first line "sep=;" names), UTF-8 with or without byte
// order mark, UTF-16 with byte order mark (either byte order), or Windows-1252.

inline constexpr size_t kCsvMaxBytes = 16u * 1024u * 1024u;
inline constexpr size_t kCsvMaxRecords = 100000;
inline constexpr size_t kCsvMaxFields = 64;
inline constexpr size_t kCsvMaxFieldBytes = 4096;
// Fields of all records together: each costs a string's size even when empty, so a file of mostly
// empty fields would otherwise take over thirty times its size.
inline constexpr size_t kCsvMaxCells = 2000000;

// A complaint about one line of the file (1-based line number, 0 for the file as a whole).
struct CsvProblem {
    int line = 0;
    std::string reason;
};

struct CsvRecord {
    int line = 0;                    // line on which the record starts
    std::vector<std::string> fields; // UTF-8
};

struct CsvTable {
    char delimiter = ',';
    std::vector<CsvRecord> records;   // blank lines left out
    std::vector<CsvProblem> problems; // records that could not be split are not in `records`
};

// The bytes of a table file as UTF-8 text, or the problem that keeps them from being read (too
// large, broken UTF-16).
struct TableText {
    std::string utf8;
    std::optional<CsvProblem> problem;
};
TableText decodeTableFile(std::string_view bytes);

// Splits UTF-8 text into records. Never throws for malformed input; oversized input and broken
// quoting end up in `problems`.
CsvTable splitCsv(std::string_view utf8);

// Both steps: the bytes of a file into records.
CsvTable readCsv(std::string_view bytes);

// One field for a line written with `delimiter`, quoted when it has to be.
std::string csvField(std::string_view utf8, char delimiter);
