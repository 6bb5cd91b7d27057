#pragma once
#include <optional>
#include <string>
#include <string_view>

// The model holds 8-bit Windows-1252 text; files and the user interface speak Unicode.
std::string cp1252ToUtf8(std::string_view text);
// Characters that Windows-1252 cannot hold (and malformed UTF-8 bytes) become '?'.
std::string utf8ToCp1252(std::string_view text);
// Whether text is well-formed UTF-8; the text with each byte that is not part of a well-formed
// sequence replaced by U+FFFD.
bool isValidUtf8(std::string_view text);
std::string validUtf8(std::string_view text);
// One Unicode code point to Windows-1252, '?' when it has no place there.
char codePointToCp1252(char32_t codePoint);
// UTF-16 text (without its byte order mark) as UTF-8; nothing when the bytes are not UTF-16: an
// odd count, or a surrogate without its other half.
std::optional<std::string> utf16ToUtf8(std::string_view bytes, bool bigEndian);
// Case-insensitive comparison of 8-bit text (ASCII letters and the Latin-1 letters of cp1252).
bool equalsNoCase(const std::string& a, const std::string& b);
// The text in small letters as equalsNoCase compares it; a key for sets of names.
std::string foldedCase(const std::string& text);
