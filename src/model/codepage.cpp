/*
 * Converts text between 8-bit Windows-1252, UTF-8 and UTF-16, and compares Windows-1252 text
 * without regard to case. Input is widened to code points, which appendUtf8 writes out for both
 * the Windows-1252 and the UTF-16 source. The way back decodes UTF-8 and hands each code point to
 * codePointToCp1252, which searches the same kHighControls table that cp1252ToUtf8 indexes, so
 * both directions agree.
 */
#include "model/codepage.h"

#include <algorithm>

namespace {

// Code points of the bytes 0x80..0x9F; 0 marks the five bytes the code page leaves undefined.
constexpr char16_t kHighControls[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Surrogates and values above U+10FFFF are not refused here, so the caller has to keep them out.
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The length of the well-formed UTF-8 sequence that `text` starts with; 0 when it starts with none
// (a stray byte, a cut or overlong sequence, a surrogate, beyond U+10FFFF).
size_t utf8SequenceLength(std::string_view text)
{
    // The first byte is read without a size check, so `text` must not be empty; both callers stop
    // at the end of their input.
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80)
        return 1;
    const size_t length = (lead & 0xE0) == 0xC0   ? 2
                          : (lead & 0xF0) == 0xE0 ? 3
                          : (lead & 0xF8) == 0xF0 ? 4
                                                  : 0;
    if (length == 0 || text.size() < length)
        return 0;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
    // E2 82 AC starts as 2, becomes 0x82 and ends as 0x20AC.
    char32_t cp = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (next & 0x3F);
    }
    // Indexed by length: the smallest code point that needs that many bytes. C0 80 decodes to 0,
    // below 0x80, and is refused as overlong.
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

bool isValidUtf8(std::string_view text)
{
    // The body's condition sets the step `n`; returning on 0 also keeps the loop from standing
    // still. Empty text counts as valid.
    for (size_t i = 0, n = 0; i < text.size(); i += n)
        if ((n = utf8SequenceLength(text.substr(i))) == 0)
            return false;
    return true;
}

std::string validUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t n = utf8SequenceLength(text.substr(i));
        out += n == 0 ? std::string_view("\xEF\xBF\xBD") : text.substr(i, n);
        // After a failure only one byte is skipped, so a good character behind a broken lead byte
        // survives: C3 41 becomes U+FFFD and "A".
        i += n == 0 ? 1 : n;
    }
    return out;
}

char codePointToCp1252(char32_t cp)
{
    // In these ranges byte and code point are the same number. U+0080..U+009F go to the table
    // instead: U+0080 gives '?' because byte 0x80 is the euro sign, while U+0081 gives 0x81.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    // The five undefined bytes stand for the controls of their own number, both ways.
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == 0 ? cp == static_cast<char32_t>(0x80 + i) : kHighControls[i] == cp)
            return static_cast<char>(0x80 + i);
    return '?';
}

std::string cp1252ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 && byte <= 0x9F) {
            char32_t cp = kHighControls[byte - 0x80];
            appendUtf8(out, cp ? cp : byte);
        } else {
            appendUtf8(out, byte);
        }
    }
    return out;
}

std::string utf8ToCp1252(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        int extra = lead < 0x80           ? 0
                    : (lead >> 5) == 0x6  ? 1
                    : (lead >> 4) == 0xE  ? 2
                    : (lead >> 3) == 0x1E ? 3
                                          : -1;
        // Refusing a sequence that would run past the end keeps the reads of text[i + k] below in
        // bounds.
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
            out += '?';
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            auto cont = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((cont & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (cont & 0x3F);
        }
        if (!valid) {
            // Only the lead byte is given up; the byte that broke the sequence is read again as a
            // possible start.
            out += '?';
            ++i;
            continue;
        }
        out += codePointToCp1252(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::optional<std::string> utf16ToUtf8(std::string_view bytes, bool bigEndian)
{
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    const auto unitAt = [&](size_t i) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char32_t>(bigEndian ? first << 8 | second : second << 8 | first);
    };
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); i += 2) {
        char32_t cp = unitAt(i);
        if (cp >= 0xDC00 && cp <= 0xDFFF)
            return std::nullopt;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            // The size is even, so a unit that starts before the end has both its bytes.
            if (i + 2 >= bytes.size())
                return std::nullopt;
            const char32_t low = unitAt(i + 2);
            if (low < 0xDC00 || low > 0xDFFF)
                return std::nullopt;
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        appendUtf8(out, cp);
    }
    return out;
}

namespace {

unsigned char foldCase(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c - 'A' + 'a');
    // Windows-1252 capitals À..Þ (except the multiplication sign) and Š, Œ, Ž, Ÿ.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<unsigned char>(c + 0x20);
    switch (c) {
    case 0x8A:
        return 0x9A;
    case 0x8C:
        return 0x9C;
    case 0x8E:
        return 0x9E;
    case 0x9F:
        return 0xFF;
    default:
        return c;
    }
}

} // namespace

bool equalsNoCase(const std::string& a, const std::string& b)
{
    // The sizes must be compared first, because std::equal reads as many characters from `b` as
    // `a` has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return foldCase(static_cast<unsigned char>(x)) == foldCase(static_cast<unsigned char>(y));
           });
}

std::string foldedCase(const std::string& text)
{
    // Folding with the same foldCase makes two keys equal exactly when equalsNoCase accepts the
    // two texts.
    std::string folded = text;
    for (char& c : folded)
        c = static_cast<char>(foldCase(static_cast<unsigned char>(c)));
    return folded;
}
