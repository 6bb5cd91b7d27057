/*
 * Copies text byte by byte and replaces control characters with escapes; Windows-1252 text is
 * converted to UTF-8 first and then takes the same path.
 */
#include "model/visibletext.h"

#include "model/codepage.h"

void appendHexEscape(std::string& out, unsigned char code)
{
    static const char* const hex = "0123456789abcdef";
    out += "\\x";
    out += hex[code >> 4];
    out += hex[code & 0xF];
}

std::string visibleText(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        // Other bytes from 0x80 up pass unchanged. For a C1 control the lead byte is dropped: C2
        // 9B comes out as "\x9b".
        if (byte < 0x20 || byte == 0x7F) {
            appendHexEscape(out, byte);
        } else if (byte == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) >= 0x80
                   && static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
            // U+0080 to U+009F: the C1 controls, which terminals obey as well
            appendHexEscape(out, static_cast<unsigned char>(utf8[++i]));
        } else {
            out += utf8[i];
        }
    }
    return out;
}

std::string visibleModelText(std::string_view cp1252)
{
    return visibleText(cp1252ToUtf8(cp1252));
}
