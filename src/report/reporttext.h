#pragma once
#include <QString>

#include <string>

// Longest texts the report prints in full: a name, and any other cell of a table.
inline constexpr int kNameCharacters = 80;
inline constexpr int kCellCharacters = 240;

// UTF-8 text from a project as the report prints it: control characters shown as \xNN, and cut
// after `maxCharacters` with an ellipsis as the mark, so that the layout's work is bounded
// whatever a file holds.
QString reportText(const std::string& utf8, int maxCharacters);

// `text` with a break opportunity (a zero-width space) inside every run of more than 24
// characters without one, so that a long word wraps in a table cell instead of widening it.
QString wrappableText(const QString& text);
