#pragma once
#include <optional>
#include <span>
#include <string_view>

// One entry of the program's string table: a numeric string identifier and its stored text,
// which is either the name of a text in the string database or a plain text.
struct StringTableEntry {
    unsigned id;
    const char* text;
};

// The string database (strings.xml) as it is stored in the program, byte order mark included.
std::string_view embeddedStringDatabase();
// The string table, ordered by ascending identifier.
std::span<const StringTableEntry> embeddedStringTable();

// The stored text of a table entry, or nothing when the table has no such identifier.
std::optional<std::string_view> stringTableText(unsigned id);
