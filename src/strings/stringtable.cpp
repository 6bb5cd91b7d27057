/*
 * Finds a table entry by binary search, which relies on ascending identifiers; the search may stop
 * at a larger one, hence the final comparison.
 */
#include "strings/stringtable.h"

#include <algorithm>

std::optional<std::string_view> stringTableText(unsigned id)
{
    const auto table = embeddedStringTable();
    const auto it =
        std::lower_bound(table.begin(), table.end(), id,
                         [](const StringTableEntry& entry, unsigned key) { return entry.id < key; });
    if (it == table.end() || it->id != id)
        return std::nullopt;
    return std::string_view(it->text);
}
