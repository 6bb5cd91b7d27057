/*
 * Makes project text fit for printing in two independent passes: one bounds and escapes it, the
 * other adds places to wrap.
 */
#include "report/reporttext.h"

#include <algorithm>

namespace {

constexpr qsizetype kLongestRun = 24;

bool isControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f);
}

} // namespace

QString reportText(const std::string& utf8, int maxCharacters)
{
    // Only the part that can be printed is converted: four bytes at most per character.
    const std::size_t bytes = std::min(utf8.size(), static_cast<std::size_t>(maxCharacters) * 4 + 4);
    const QString head = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(bytes));
    QString text;
    qsizetype i = 0;
    for (int count = 0; i < head.size() && count < maxCharacters; ++i, ++count) {
        const QChar c = head.at(i);
        if (isControl(c.unicode()))
            text += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            text += c;
        // A surrogate pair is one character.
        if (c.isHighSurrogate() && i + 1 < head.size())
            text += head.at(++i);
    }
    // Either test means text was left out: characters remain in the converted head, or bytes were
    // never converted. Exactly 80 ASCII characters at a limit of 80 get no ellipsis.
    if (i < head.size() || bytes < utf8.size())
        text += QChar(0x2026);
    return text;
}

QString wrappableText(const QString& text)
{
    QString result;
    result.reserve(text.size());
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() || c == QLatin1Char('-') || c == QLatin1Char(',') ? 0 : run + 1;
        // The break goes before the 25th character, which starts the next run, so 50 letters get
        // breaks before the 25th and the 49th.
        if (run > kLongestRun) {
            result += QChar(0x200b);
            run = 1;
        }
        result += c;
    }
    return result;
}
