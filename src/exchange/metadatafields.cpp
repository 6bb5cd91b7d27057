/*
 * Converts between packed metadata strings and their separate parts by cutting at the first
 * separators and joining with the same ones. Names and contact entries are trimmed on the way,
 * while address parts keep their blanks.
 */
#include "exchange/metadatafields.h"

namespace {

std::string trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    // Without this exit, substr would throw for a text of blanks alone.
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

} // namespace

PersonName splitPersonName(const std::string& value)
{
    // Only the first comma splits: "A, B, C" gives "A" and "B, C".
    const size_t comma = value.find(',');
    if (comma == std::string::npos)
        return {trimmed(value), {}};
    return {trimmed(std::string_view(value).substr(0, comma)), trimmed(std::string_view(value).substr(comma + 1))};
}

std::string joinPersonName(const PersonName& name)
{
    // One filled part is enough to write the comma, so a lone first name becomes ",Ann" and splits
    // back correctly.
    if (name.surname.empty() && name.firstName.empty())
        return {};
    return name.surname + ',' + name.firstName;
}

PostalAddress splitPostalAddress(const std::string& value)
{
    const size_t first = value.find(';');
    if (first == std::string::npos)
        return {value, {}, {}};
    const std::string rest = value.substr(first + 1);
    const size_t second = rest.find(';');
    // A single ";" separates street and city: "Road 1;Town" leaves the zip code empty.
    if (second == std::string::npos)
        return {value.substr(0, first), {}, rest};
    return {value.substr(0, first), rest.substr(0, second), rest.substr(second + 1)};
}

std::string joinPostalAddress(const PostalAddress& address)
{
    if (address.street.empty() && address.zipCode.empty() && address.city.empty())
        return {};
    return address.street + ';' + address.zipCode + ';' + address.city;
}

std::string contactsFromTable(std::string_view value)
{
    std::string stored;
    size_t start = 0;
    while (start <= value.size()) {
        size_t end = value.find(';', start);
        if (end == std::string_view::npos)
            end = value.size();
        const std::string entry = trimmed(value.substr(start, end - start));
        start = end + 1;
        if (entry.empty())
            continue;
        if (!stored.empty())
            stored += ';';
        // Any ":" counts as a type already given.
        if (entry.find(':') == std::string::npos)
            stored += (entry.find('@') != std::string::npos ? "Email:" : "Mobile:");
        stored += entry;
    }
    return stored;
}

std::string contactsForExport(const std::string& value)
{
    if (!value.empty() && value.back() == ';')
        return value.substr(0, value.size() - 1);
    return value;
}
