#include "report/pdfbook.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QTimeZone>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "report/filesave.h"

namespace {

constexpr int kDpi = 300;
constexpr double kMarginMm = 20.0; // body margin on every side; the tests of the PDFs know it
constexpr double kBandMm = 10.0;   // distance of the head and foot lines from the paper's edge

const char* const kStyleSheet = R"(
body { font-family: 'DejaVu Sans'; font-size: 10pt; }
h1 { font-size: 18pt; color: #990000; margin-top: 0pt; margin-bottom: 10pt; }
h2 { font-size: 13pt; color: #990000; margin-top: 14pt; margin-bottom: 6pt; }
h3 { font-size: 11pt; margin-top: 10pt; margin-bottom: 4pt; }
p { margin-top: 0pt; margin-bottom: 6pt; }
li { margin-bottom: 3pt; }
pre { font-family: 'DejaVu Sans Mono'; font-size: 8pt; background-color: #f2f2f2; margin-top: 2pt; margin-bottom: 8pt; white-space: pre-wrap; }
pre.help { font-size: 7.5pt; }
tt, code { font-family: 'DejaVu Sans Mono'; font-size: 9pt; }
table { margin-top: 2pt; margin-bottom: 8pt; border-color: #8f99a2; }
th { background-color: #e5e8eb; text-align: left; }
p.caption { font-size: 8.5pt; color: #555555; margin-bottom: 10pt; }
p.note { background-color: #fff4d6; }
td.page { text-align: right; }
)";

double mmToPixels(double mm)
{
    return mm / 25.4 * kDpi;
}

struct Heading {
    int level = 0;
    QString text;
    int position = 0; // in the document
    int page = 0;     // 0-based page of the document
};

// The table of contents: the chapters (bold) and their sections, with the page numbers as printed.
QString contentsTable(const std::vector<Heading>& headings, int contentsEnd, int firstPrintedPage)
{
    QString rows;
    for (const Heading& h : headings) {
        if (h.level > 2 || h.position < contentsEnd)
            continue;
        const QString title = h.text.toHtmlEscaped();
        rows += QStringLiteral("<tr><td width=\"92%\">%1</td><td class=\"page\">%2</td></tr>")
                    .arg(h.level == 1 ? QStringLiteral("<b>%1</b>").arg(title)
                                      : QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;%1").arg(title))
                    .arg(h.page + firstPrintedPage);
    }
    return QStringLiteral("<table width=\"100%\" cellpadding=\"2\" cellspacing=\"0\">%1</table>").arg(rows);
}

// A block that starts the next page, and for the first cell of a table row the bottom padding
// that the cells of the row above get to push it there.
struct PageMove {
    int block = -1;
    qreal rowAbovePadding = 0;
};

// A chapter source laid out on pages of the body's size.
class CPagedDocument {
public:
    CPagedDocument(QPdfWriter& writer, QSizeF body, const BookPictures& pictures)
        : m_Writer(writer), m_Body(body), m_PictureOf(pictures)
    {
    }

    // Lays the HTML out; the paragraph "[contents]" becomes the contents with the headings and
    // page numbers of the previous layout.
    QString load(const QString& html, int firstPrintedPage)
    {
        const std::vector<Heading> previous = m_pDoc ? headings() : std::vector<Heading>{};
        const int previousContentsEnd = m_nContentsEnd;
        m_pDoc = std::make_unique<QTextDocument>();
        m_pDoc->setDefaultStyleSheet(QString::fromLatin1(kStyleSheet));
        m_pDoc->setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        m_pDoc->setDocumentMargin(0);
        if (QString missing = addPictures(html); !missing.isEmpty())
            return QStringLiteral("picture %1 not found").arg(missing);
        // The HTML and the contents go in before the layout exists, so they are laid out once.
        m_pDoc->setHtml(html);
        if (QTextCursor at = m_pDoc->find(QStringLiteral("[contents]")); !at.isNull()) {
            at.removeSelectedText();
            at.insertHtml(contentsTable(previous, previousContentsEnd, firstPrintedPage));
            m_nContentsEnd = at.position();
        }
        m_pDoc->documentLayout()->setPaintDevice(&m_Writer);
        m_pDoc->setPageSize(m_Body);
        // Each block that would part at a page break is moved to the next page, one at a time
        // from the top, since every move shifts what follows. A move changes the formats in
        // place as one edit, so the layout redoes the changed part and what follows it once,
        // rather than the whole document being built and laid out again for every move.
        for (int from = 0;;) {
            const PageMove next = blockToMove(from);
            if (next.block < 0)
                return {};
            QTextCursor edit(m_pDoc.get());
            edit.beginEditBlock();
            apply(next);
            edit.endEditBlock();
            from = next.block + 1;
        }
    }

    int pageCount() const { return m_pDoc->pageCount(); }
    std::vector<Heading> headings() const
    {
        std::vector<Heading> result;
        for (QTextBlock b = m_pDoc->begin(); b.isValid(); b = b.next())
            if (const int level = b.blockFormat().headingLevel(); level > 0 && !b.text().trimmed().isEmpty())
                result.push_back({level, b.text().trimmed(), b.position(), pageOfTop(span(b).first)});
        return result;
    }

    void drawPage(QPainter& painter, int page, QPointF bodyTopLeft) const
    {
        painter.save();
        painter.translate(bodyTopLeft.x(), bodyTopLeft.y() - page * m_Body.height());
        // A hair short of the next page, so that the block starting it is not also drawn here.
        m_pDoc->drawContents(&painter,
                             QRectF(0, page * m_Body.height(), m_Body.width(), m_Body.height() - 0.5));
        painter.restore();
    }

private:
    void apply(const PageMove& move)
    {
        const QTextBlock b = m_pDoc->findBlockByNumber(move.block);
        auto* table = qobject_cast<QTextTable*>(m_pDoc->frameAt(b.position()));
        if (table && b.position() == table->firstPosition()) {
            QTextTableFormat format = table->format();
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            table->setFormat(format);
        } else if (table) {
            // The layout parts a row between lines of its cells and moves it whole only when no
            // cell's first line fits on the page: the row above grows down to the page's foot.
            const int row = table->cellAt(b.position()).row();
            for (int column = 0; column < table->columns(); ++column) {
                QTextTableCell above = table->cellAt(row - 1, column);
                QTextTableCellFormat format = above.format().toTableCellFormat();
                format.setBottomPadding(move.rowAbovePadding);
                above.setFormat(format);
            }
        } else {
            QTextBlockFormat format = b.blockFormat();
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            QTextCursor(b).setBlockFormat(format);
        }
    }

    // Top of the row's first line and bottom of its last, over all its cells.
    std::pair<qreal, qreal> rowSpan(QTextTable& table, int row) const
    {
        qreal top = std::numeric_limits<qreal>::max();
        qreal bottom = std::numeric_limits<qreal>::lowest();
        for (int column = 0; column < table.columns(); ++column) {
            const QTextTableCell cell = table.cellAt(row, column);
            for (QTextBlock b = cell.firstCursorPosition().block();
                 b.isValid() && b.position() <= cell.lastPosition(); b = b.next()) {
                const auto [first, last] = span(b);
                top = std::min(top, first);
                bottom = std::max(bottom, last);
            }
        }
        return {top, bottom};
    }

    // Hands the document the pictures its HTML names, each asked for once; returns the name of one
    // that is not at hand.
    QString addPictures(const QString& html)
    {
        static const QRegularExpression source(QStringLiteral("<img[^>]*\\ssrc=\"([^\"]+)\""));
        for (auto it = source.globalMatch(html); it.hasNext();) {
            const QString name = it.next().captured(1);
            auto known = m_Pictures.find(name);
            if (known == m_Pictures.end())
                known = m_Pictures.insert(name, m_PictureOf ? m_PictureOf(name) : QImage());
            if (known->isNull())
                return name;
            m_pDoc->addResource(QTextDocument::ImageResource, QUrl(name), *known);
        }
        return {};
    }

    // Layout positions are rounded: a line that starts a hair above a page's top belongs to it.
    int pageOfTop(qreal top) const { return static_cast<int>(std::floor((top + 1.0) / m_Body.height())); }
    int pageOfBottom(qreal bottom) const
    {
        return static_cast<int>(std::floor((bottom - 1.0) / m_Body.height()));
    }
    bool atPageTop(qreal y) const { return y - pageOfTop(y) * m_Body.height() < 1.0; }

    // Top of the block's first line and bottom of its last, in document coordinates.
    std::pair<qreal, qreal> span(const QTextBlock& b) const
    {
        const QRectF box = m_pDoc->documentLayout()->blockBoundingRect(b);
        const QTextLayout* layout = b.layout();
        if (!layout || layout->lineCount() == 0)
            return {box.top(), box.top()};
        const qreal origin = box.top() - layout->boundingRect().top();
        const QTextLine last = layout->lineAt(layout->lineCount() - 1);
        return {origin + layout->lineAt(0).y(), origin + last.y() + last.height()};
    }

    // A block to move to the next page takes the heading above it along.
    int withHeading(const QTextBlock& b) const
    {
        const QTextBlock above = b.previous();
        const bool heading = above.isValid() && above.blockFormat().headingLevel() > 0
                             && m_pDoc->frameAt(above.position()) == m_pDoc->rootFrame();
        return heading && !atPageTop(span(above).first) ? above.blockNumber() : b.blockNumber();
    }

    // The first block from `first` on that has to start the next page: a paragraph or list item
    // that would part at a page break, a heading that would end a page, the first cell of a table
    // shorter than a page that would part, or the first cell of a row of a longer table that
    // would part; none (-1) when there is none.
    PageMove blockToMove(int first) const
    {
        for (QTextBlock b = m_pDoc->findBlockByNumber(first); b.isValid(); b = b.next()) {
            QTextFrame* frame = m_pDoc->frameAt(b.position());
            if (auto* table = qobject_cast<QTextTable*>(frame);
                table && table->parentFrame() == m_pDoc->rootFrame()) {
                const QRectF box = m_pDoc->documentLayout()->frameBoundingRect(table);
                const bool parts =
                    pageOfTop(box.top()) != pageOfBottom(box.bottom()) && !atPageTop(box.top());
                if (b.position() == table->firstPosition()) {
                    if (box.height() < m_Body.height() && parts)
                        return {withHeading(b)};
                    continue;
                }
                if (const PageMove row = rowToMove(*table, b); row.block >= 0)
                    return row;
                continue;
            }
            if (frame != m_pDoc->rootFrame())
                continue;
            const auto [top, bottom] = span(b);
            if (atPageTop(top))
                continue;
            if (pageOfTop(top) != pageOfBottom(bottom))
                return {withHeading(b)};
            if (b.blockFormat().headingLevel() > 0 && b.next().isValid()
                && pageOfTop(span(b.next()).first) != pageOfTop(top))
                return {b.blockNumber()};
        }
        return {};
    }

    // The row that `b` begins when the row would part at a page break and fits on a page; the row
    // above then gets the padding that takes the row's first line to the page's end. For the first
    // row below the header, the whole table.
    PageMove rowToMove(QTextTable& table, const QTextBlock& b) const
    {
        const QTextTableCell cell = table.cellAt(b.position());
        const QTextTableFormat format = table.format();
        if (cell.column() != 0 || b.position() != cell.firstPosition()
            || cell.row() < format.headerRowCount())
            return {};
        const auto [top, bottom] = rowSpan(table, cell.row());
        if (bottom - top >= m_Body.height() || atPageTop(top) || pageOfTop(top) == pageOfBottom(bottom))
            return {};
        // The header does not stay behind alone: the table starts the next page.
        if (cell.row() == format.headerRowCount())
            return {withHeading(m_pDoc->findBlock(table.firstPosition()))};
        // Paddings are in pixels of 96 per inch.
        const qreal scale = m_Writer.logicalDpiY() / 96.0;
        const qreal rest = (pageOfTop(top) + 1) * m_Body.height() - top;
        const QTextTableCell above = table.cellAt(cell.row() - 1, 0);
        const QTextTableCellFormat aboveFormat = above.format().toTableCellFormat();
        const qreal padding = aboveFormat.hasProperty(QTextFormat::TableCellBottomPadding)
                                  ? aboveFormat.bottomPadding()
                                  : format.cellPadding();
        return {b.blockNumber(), padding + rest / scale};
    }

    QPdfWriter& m_Writer;
    QSizeF m_Body;
    BookPictures m_PictureOf;
    std::unique_ptr<QTextDocument> m_pDoc;
    QHash<QString, QImage> m_Pictures;
    int m_nContentsEnd = 0;
};

// With SOURCE_DATE_EPOCH set (as reproducible builds set it) the document carries that creation
// date instead of the current time, so the same input gives the same bytes. The date keeps its
// length, so the file's offsets stay right.
void useSourceDate(QByteArray& pdf)
{
    bool ok = false;
    const qint64 seconds = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&ok);
    const QByteArray marker("/CreationDate (D:");
    const qsizetype at = pdf.indexOf(marker);
    if (!ok || at < 0)
        return;
    const QByteArray date = QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc())
                                .toString(QStringLiteral("yyyyMMddHHmmss"))
                                .toLatin1();
    pdf.replace(at + marker.size(), date.size(), date);
}

} // namespace

QString writeBook(const QString& output, const Book& book)
{
    // Laid out in memory and saved at the end, so a failed run leaves no half document.
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(kDpi);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(book.title);
    writer.setCreator(book.creator);
    const QRectF paper = writer.pageLayout().fullRectPixels(kDpi);
    const double margin = mmToPixels(kMarginMm);
    const QRectF body = paper.adjusted(margin, margin, -margin, -margin);

    // Every chapter is laid out first, so that the contents know the pages of the chapters after
    // it; the page numbers of the contents settle after a pass or two.
    std::vector<std::unique_ptr<CPagedDocument>> chapters;
    const QStringList& htmls = book.chapters;
    QString error;
    for (qsizetype i = 0; i < htmls.size(); ++i)
        chapters.push_back(std::make_unique<CPagedDocument>(writer, body.size(), book.pictures));
    std::vector<std::vector<int>> pages(chapters.size());
    bool changed = true;
    for (int pass = 0; changed && pass < 5; ++pass) {
        changed = false;
        int firstPage = 1;
        for (size_t i = 0; i < chapters.size(); ++i) {
            if (error = chapters[i]->load(htmls.at(static_cast<qsizetype>(i)), firstPage); !error.isEmpty())
                return error;
            std::vector<int> now;
            for (const Heading& h : chapters[i]->headings())
                now.push_back(h.page);
            changed = changed || now != pages[i];
            pages[i] = now;
            firstPage += chapters[i]->pageCount();
        }
    }

    QPainter painter(&writer);
    if (!painter.isActive())
        return QStringLiteral("cannot lay out \"%1\"").arg(output);
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPointSizeF(8);
    const double band = mmToPixels(kBandMm);
    int printed = 0;
    for (auto& chapter : chapters) {
        const auto headings = chapter->headings();
        for (int page = 0; page < chapter->pageCount(); ++page) {
            if (printed > 0)
                writer.newPage();
            ++printed;
            chapter->drawPage(painter, page, body.topLeft());
            // The head names the chapter the page belongs to; the foot the page number.
            QString title;
            for (const Heading& h : headings)
                if (h.level == 1 && h.page <= page)
                    title = h.text;
            painter.setFont(small);
            painter.setPen(QColor(0x55, 0x55, 0x55));
            const QRectF head(body.left(), band - mmToPixels(3), body.width(), mmToPixels(5));
            const QRectF foot(body.left(), paper.bottom() - band - mmToPixels(2), body.width(),
                              mmToPixels(5));
            if (page > 0) {
                painter.drawText(head, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Velora Studio"));
                painter.drawText(head, Qt::AlignRight | Qt::AlignVCenter, title);
                painter.setPen(QPen(QColor(0x99, 0x00, 0x00), mmToPixels(0.3)));
                painter.drawLine(QPointF(body.left(), head.bottom()), QPointF(body.right(), head.bottom()));
                painter.setPen(QColor(0x55, 0x55, 0x55));
            }
            painter.drawText(foot, Qt::AlignRight | Qt::AlignVCenter,
                             QStringLiteral("%1 %2").arg(book.pageWord).arg(printed));
        }
    }
    painter.end();
    buffer.close();
    useSourceDate(pdf);
    return saveBytes(output, pdf);
}
