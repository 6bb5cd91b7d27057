#pragma once
#include <optional>
#include <string>
#include <string_view>

// Readers for the cells of a node table. Each returns nothing when the text does not fit; the
// caller words the complaint.

// A decimal number with "." or a single "," as decimal mark (German spreadsheets write "52,51").
std::optional<double> parseDecimalCell(std::string_view text);
// A whole number that fits a 32-bit integer.
std::optional<int> parseIntegerCell(std::string_view text);
// 1/0, yes/no, ja/nein, true/false in any case.
std::optional<bool> parseFlagCell(std::string_view text);
// The cell without blanks and tabs at both ends.
std::string_view trimCell(std::string_view text);
