/*
 * Shows the output text of the active tab as word-wrapped plain text. Messages, texts and entries
 * are gathered in pages by key, and the screen changes only when render() turns the active tab's
 * page into m_strRendered, which paintEvent lays out. The post functions queue the same calls to
 * the widget's own thread, so a worker thread can fill a page and then ask for it to be drawn.
 */
#include "ui/previewpane.h"

#include <QPainter>
#include <QTextLayout>

#include "strings/localizedstring.h"

namespace {
std::string lookup(unsigned id)
{
    return LoadLocalizedString(id);
}
} // namespace

CPreviewPane::CPreviewPane(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void CPreviewPane::clear(std::uint16_t key)
{
    m_Pages.clear(key);
}

void CPreviewPane::addMessage(std::uint16_t key, unsigned id, const std::vector<OutputArg>& args)
{
    m_Pages.addMessage(key, id, args, lookup);
}

void CPreviewPane::addText(std::uint16_t key, const std::string& text)
{
    m_Pages.addText(key, text);
}

void CPreviewPane::addEntries(std::uint16_t key, COutputEntryList entries)
{
    m_Pages.addEntries(key, std::move(entries));
}

void CPreviewPane::render()
{
    // Without an m_ActiveTab callback, tab 0 is drawn.
    const int tab = m_ActiveTab ? m_ActiveTab() : 0;
    const auto key = static_cast<std::uint16_t>(tab);
    // A tab that has no page leaves the previous text standing.
    if (!m_Pages.hasPage(key))
        return;
    const std::string text = m_Pages.render(key, lookup);
    m_strRendered = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // paintEvent splits at "\n" alone, so a "\r" left in would end up in the drawn line.
    m_strRendered.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // repaint() paints at once, where update() would wait for the event loop.
    repaint();
}

void CPreviewPane::postClear(std::uint16_t key)
{
    QMetaObject::invokeMethod(this, [this, key] { clear(key); }, Qt::QueuedConnection);
}

void CPreviewPane::postEntries(std::uint16_t key, COutputEntryList entries)
{
    // The shared pointer lets the queued lambda be copied without copying the list. The call runs
    // once, so it may move the entries out.
    auto owned = std::make_shared<COutputEntryList>(std::move(entries));
    QMetaObject::invokeMethod(
        this, [this, key, owned] { addEntries(key, std::move(*owned)); }, Qt::QueuedConnection);
}

void CPreviewPane::postRender()
{
    // With the pane as context object, Qt drops the queued call if the pane is destroyed first.
    QMetaObject::invokeMethod(this, [this] { render(); }, Qt::QueuedConnection);
}

void CPreviewPane::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = rect().adjusted(2, 2, -2, -2);
    const QFontMetrics metrics(font());
    const int lineHeight = metrics.lineSpacing();
    int y = area.top();
    // Paragraph by paragraph, word-wrapped; the last line that fits ends in an ellipsis when
    // text is left over.
    const QStringList paragraphs = m_strRendered.split(QLatin1Char('\n'));
    for (int p = 0; p < paragraphs.size(); ++p) {
        QTextLayout layout(paragraphs.at(p), font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(area.width());
            // True when a second line no longer fits below this one. QRect::bottom() is the last
            // row inside, hence the + 1. With area.top() 2, height 40 and lines of 15, the limit
            // is 42: at y = 2 the sum is 32, at y = 17 it is 47, so the second line is the last.
            const bool lastFitting = y + 2 * lineHeight > area.bottom() + 1;
            const bool moreText = line.textStart() + line.textLength() < paragraphs.at(p).size() ||
                                  p + 1 < paragraphs.size();
            if (lastFitting && moreText) {
                // Takes everything from this line to the paragraph's end. The added dots show that
                // more follows even when only later paragraphs are left over; a longer rest is cut
                // to the width.
                const QString rest = paragraphs.at(p).mid(line.textStart()) + QStringLiteral(" ...");
                painter.drawText(area.left(), y + metrics.ascent(),
                                 metrics.elidedText(rest, Qt::ElideRight, area.width()));
                layout.endLayout();
                return;
            }
            // drawText() expects the baseline while y is the line's top, so the ascent is added.
            painter.drawText(area.left(), y + metrics.ascent(),
                             paragraphs.at(p).mid(line.textStart(), line.textLength()));
            y += lineHeight;
        }
        layout.endLayout();
    }
}
