/*
 * Reads trimmed table cells into numbers and flags, accepting a cell only when the whole text
 * fits. Blanks are not skipped by the parsers, so callers run trimCell first.
 */
#include "exchange/nodecells.h"

#include <charconv>
#include <cmath>

#include "model/codepage.h"
#include "model/network.h"

std::string_view trimCell(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    // The result points into the caller's text, which must outlive it.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::optional<double> parseDecimalCell(std::string_view text)
{
    std::string number(text);
    // from_chars takes no leading "+", so it is dropped here.
    if (!number.empty() && number.front() == '+')
        number.erase(0, 1);
    // "52,51" becomes "52.51", but "1.234,5" keeps its comma and is refused below because parsing
    // stops there.
    const size_t comma = number.find(',');
    if (comma != std::string::npos && number.find('.') == std::string::npos
        && number.find(',', comma + 1) == std::string::npos)
        number[comma] = '.';
    double value = 0.0;
    const char* end = number.data() + number.size();
    const auto result = std::from_chars(number.data(), end, value, std::chars_format::general);
    // from_chars also reads "inf" and "nan", hence the finite check.
    if (number.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> parseIntegerCell(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12.5" stops at the dot and is refused; too large a number sets ec.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<bool> parseFlagCell(std::string_view text)
{
    const std::string word = foldedCase(std::string(text));
    for (const char* yes : {"1", "yes", "ja", "true"})
        if (word == yes)
            return true;
    for (const char* no : {"0", "no", "nein", "false"})
        if (word == no)
            return false;
    // An empty or unknown word stays distinct from false.
    return std::nullopt;
}
