/*
 * Keeps output entries in pages, turns the page of the active tab into plain text and paints that
 * text itself. Adding and clearing change only the stored pages, so a render() has to follow
 * before the change is seen. Painting and height measurement share layoutText(), which keeps the
 * scroll range in step with the lines drawn. The post functions queue the same operations to the
 * pane's thread.
 */
#include "ui/widgets/previewpane.h"

#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include "strings/localizedstring.h"

namespace {
constexpr int kMargin = 2;
constexpr int kShownLines = 9;

} // namespace

CPreviewPane::CPreviewPane(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Base);
}

QSize CPreviewPane::minimumSizeHint() const
{
    // Nine lines plus both margins: with a line spacing of 16 the height is 9 * 16 + 2 * 2 = 148.
    return {100, kShownLines * fontMetrics().lineSpacing() + 2 * kMargin};
}

void CPreviewPane::clear(std::uint16_t key)
{
    m_Pages.clear(key);
}

void CPreviewPane::addMessage(std::uint16_t key, unsigned id, const std::vector<OutputArg>& args)
{
    m_Pages.addMessage(key, id, args, localizedText);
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
    // Without a tab source the pane shows page 0.
    const int tab = m_ActiveTab ? m_ActiveTab() : 0;
    const auto key = static_cast<std::uint16_t>(tab);
    if (!m_Pages.hasPage(key))
        return;
    const std::string text = m_Pages.render(key, localizedText);
    m_strRendered = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // layoutText() splits at "\n" alone, so a "\r" would stay at the end of each paragraph.
    m_strRendered.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The text is painted, so a screen reader reads it from the description.
    setAccessibleDescription(m_strRendered);
    // The range comes first: setting it clamps the scroll position that paintEvent() reads.
    updateScrollRange();
    viewport()->repaint();
}

void CPreviewPane::postClear(std::uint16_t key)
{
    QMetaObject::invokeMethod(
        this, [this, key] { clear(key); }, Qt::QueuedConnection);
}

void CPreviewPane::postEntries(std::uint16_t key, COutputEntryList entries)
{
    // The lambda's captures are const, but the list behind the shared pointer is not, so it can be
    // moved out when the call runs. Copying the lambda copies the pointer and not the entries.
    auto owned = std::make_shared<COutputEntryList>(std::move(entries));
    QMetaObject::invokeMethod(
        this, [this, key, owned] { addEntries(key, std::move(*owned)); }, Qt::QueuedConnection);
}

void CPreviewPane::postRender()
{
    QMetaObject::invokeMethod(
        this, [this] { render(); }, Qt::QueuedConnection);
}

int CPreviewPane::layoutText(const std::function<void(const QString&, int)>& line) const
{
    const int width = viewport()->width() - 2 * kMargin;
    const int lineHeight = fontMetrics().lineSpacing();
    int y = kMargin;
    // Paragraph by paragraph, word-wrapped.
    for (const QString& paragraph : m_strRendered.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        // An empty paragraph still yields one line, so blank lines take up height.
        for (QTextLine wrapped = layout.createLine(); wrapped.isValid(); wrapped = layout.createLine()) {
            // The width must be set before the line's text range is read, as it decides where the
            // line breaks. qMax covers a viewport narrower than the margins.
            wrapped.setLineWidth(qMax(1, width));
            line(paragraph.mid(wrapped.textStart(), wrapped.textLength()), y);
            y += lineHeight;
        }
        layout.endLayout();
    }
    // Three lines at a spacing of 16 have their tops at 2, 18 and 34, and the total is 50 + 2 =
    // 52.
    return y + kMargin;
}

int CPreviewPane::textHeight() const
{
    return layoutText([](const QString&, int) {});
}

void CPreviewPane::updateScrollRange()
{
    const int height = viewport()->height();
    verticalScrollBar()->setPageStep(height);
    verticalScrollBar()->setSingleStep(fontMetrics().lineSpacing());
    // A text 200 high in a viewport of 148 scrolls by up to 52; one that fits gets the range 0 to
    // 0.
    verticalScrollBar()->setRange(0, qMax(0, textHeight() - height));
}

void CPreviewPane::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new width wraps the text differently, so its height is measured again.
    updateScrollRange();
}

void CPreviewPane::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.setFont(font());
    const int top = verticalScrollBar()->value();
    const int ascent = fontMetrics().ascent();
    // drawText() takes the baseline: a line at 18, scrolled by 10 with an ascent of 12, is drawn
    // at 20.
    layoutText([&](const QString& text, int y) { painter.drawText(kMargin, y - top + ascent, text); });
}
