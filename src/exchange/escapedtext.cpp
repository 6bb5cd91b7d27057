/*
 * Converts control characters to a visible four-character form and back. Both directions rely on
 * escapeAt, so the writer escapes a backslash in just those places where the reader would take it
 * for the start of an escape.
 */
#include "exchange/escapedtext.h"

#include <optional>

#include "model/visibletext.h"

namespace {

bool isControl(unsigned code)
{
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

std::optional<unsigned> hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<unsigned>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<unsigned>(c - 'A' + 10);
    return std::nullopt;
}

// The code of the escape "\xNN" at `at`: a control character or the backslash itself.
std::optional<unsigned> escapeAt(std::string_view text, std::size_t at)
{
    if (text.size() < at + 4 || text[at] != '\\' || text[at + 1] != 'x')
        return std::nullopt;
    const auto high = hexDigit(text[at + 2]);
    const auto low = hexDigit(text[at + 3]);
    if (!high || !low)
        return std::nullopt;
    const unsigned code = *high * 16 + *low;
    // Other codes are refused, so a literal "\x41" in a name is left alone in both directions.
    if (!isControl(code) && code != '\\')
        return std::nullopt;
    return code;
}

} // namespace

std::string escapedText(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // isControl also accepts 0x80 to 0x9F, but in UTF-8 such a byte is part of a longer
        // character, hence the extra limit below. U+0085 arrives as C2 85 and becomes "\x85" in
        // the second branch.
        const auto byte = static_cast<unsigned char>(utf8[i]);
        // A control character, or a backslash that would read back as an escape.
        if ((isControl(byte) && byte < 0x80) || escapeAt(utf8, i)) {
            appendHexEscape(out, byte);
        } else if (byte == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) >= 0x80
                   && static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
            appendHexEscape(out, static_cast<unsigned char>(utf8[++i])); // U+0080 to U+009F
        } else {
            out += utf8[i];
        }
    }
    return out;
}

std::string unescapedText(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto code = escapeAt(utf8, i);
        if (!code) {
            out += utf8[i];
            continue;
        }
        // Codes from 0x80 take two bytes in UTF-8, so "\x85" becomes C2 85 again.
        if (*code >= 0x80)
            out += '\xC2';
        out += static_cast<char>(*code);
        i += 3;
    }
    return out;
}
