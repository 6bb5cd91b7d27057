#pragma once
#include <string>
#include <string_view>

// Text for messages with every control character shown as "\xNN" (NN its code in hexadecimal),
// so that names from a file cannot move the cursor, ring the bell or retitle the window. Line feeds
// and tabs are controls too: a one-line report stays one line.
std::string visibleText(std::string_view utf8);
// Appends one byte as "\xNN", the form every message and export shows a control character in.
void appendHexEscape(std::string& out, unsigned char code);
// The same for model text (Windows-1252).
std::string visibleModelText(std::string_view cp1252);
