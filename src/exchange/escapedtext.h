#pragma once
#include <string>
#include <string_view>

// Text for the export formats that cannot carry control characters as they are (a CSV table that
// spreadsheets and terminals show, XML 1.0): every control character (C0, DEL, C1) is written as
// "\xNN", the form messages show it in, and a backslash that would read as such an escape is
// written as "\x5c". unescapedText turns that back into the very text, so an import gives back what
// the export was given; any other backslash stays as it is.
std::string escapedText(std::string_view utf8);
std::string unescapedText(std::string_view utf8);
