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
#include "report/pdfdocumentinfo.h"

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

// The table of contents: the chapters (bold) and their sections, with room for the page numbers
// in the second column.
QString contentsTable(const std::vector<Heading>& headings)
{
    QString rows;
    for (const Heading& h : headings) {
        const QString title = h.text.toHtmlEscaped();
        rows += QStringLiteral("<tr><td width=\"92%\">%1</td><td class=\"page\">0</td></tr>")
                    .arg(h.level == 1 ? QStringLiteral("<b>%1</b>").arg(title)
                                      : QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;%1").arg(title));
    }
    return QStringLiteral("<table width=\"100%\" cellpadding=\"2\" cellspacing=\"0\">%1</table>").arg(rows);
}

// One printed page: the part of the laid-out document between two heights, and, on a page that
// continues a table, the table's header rows drawn above it.
struct PageSlice {
    qreal top = 0;
    qreal bottom = 0;
    qreal headTop = 0;
    qreal headBottom = 0;
    qreal headHeight() const { return headBottom - headTop; }
};

// A chapter laid out once as one long column of the body's width, then cut into pages at the
// heights where nothing parts: the cost is the layout's, whatever the number of pages.
class CPagedDocument {
public:
    CPagedDocument(QPdfWriter& writer, QSizeF body, const BookPictures& pictures)
        : m_Writer(writer), m_Body(body), m_PictureOf(pictures)
    {
    }

    // Lays the HTML out and cuts it into pages; the paragraph "[contents]" becomes the contents
    // of the chapter's headings, numbered from `firstPrintedPage`.
    QString load(const QString& html, int firstPrintedPage)
    {
        m_pDoc = std::make_unique<QTextDocument>();
        m_pDoc->setDefaultStyleSheet(QString::fromLatin1(kStyleSheet));
        QFont font(QStringLiteral("DejaVu Sans"), 10);
        // Without shaping, Latin text keeps one glyph per letter, so that "fi" is found again as
        // "fi" when the PDF's text is searched or copied.
        font.setStyleStrategy(QFont::PreferNoShaping);
        m_pDoc->setDefaultFont(font);
        m_pDoc->setDocumentMargin(0);
        if (QString missing = addPictures(html); !missing.isEmpty())
            return QStringLiteral("picture %1 not found").arg(missing);
        m_pDoc->setHtml(html);
        QTextTable* contents = nullptr;
        if (QTextCursor at = m_pDoc->find(QStringLiteral("[contents]")); !at.isNull()) {
            std::vector<Heading> listed;
            for (const Heading& h : headings(at.position()))
                if (h.level <= 2)
                    listed.push_back(h);
            const int start = at.selectionStart();
            at.removeSelectedText();
            at.insertHtml(contentsTable(listed));
            QTextCursor inside(m_pDoc.get());
            inside.setPosition(start + 1);
            contents = inside.currentTable();
            m_nContentsEnd = at.position();
        }
        m_pDoc->documentLayout()->setPaintDevice(&m_Writer);
        m_pDoc->setTextWidth(m_Body.width());
        paginate();
        // The numbers take the place of the zeros without changing a line, so the pages stay;
        // a second round settles a number that moved a line all the same.
        for (int round = 0; contents && round < 2; ++round) {
            const std::vector<Heading> listed = listedHeadings();
            if (!fillContents(*contents, listed, firstPrintedPage))
                break;
            paginate();
        }
        return {};
    }

    int pageCount() const { return static_cast<int>(m_Pages.size()); }

    std::vector<Heading> headings(int from = 0) const
    {
        std::vector<Heading> result;
        for (QTextBlock b = m_pDoc->findBlock(from); b.isValid(); b = b.next())
            if (const int level = b.blockFormat().headingLevel();
                level > 0 && b.position() >= from && !b.text().trimmed().isEmpty())
                result.push_back({level, b.text().trimmed(), b.position(), m_Pages.empty() ? 0 : pageOf(b)});
        return result;
    }

    void drawPage(QPainter& painter, int page, QPointF bodyTopLeft) const
    {
        const PageSlice& slice = m_Pages.at(static_cast<size_t>(page));
        painter.save();
        painter.translate(bodyTopLeft);
        if (slice.headHeight() > 0) {
            painter.save();
            painter.translate(0, -slice.headTop);
            m_pDoc->drawContents(&painter,
                                 QRectF(0, slice.headTop + 0.5, m_Body.width(), slice.headHeight() - 1.0));
            painter.restore();
            painter.translate(0, slice.headHeight());
        }
        painter.translate(0, -slice.top);
        // A hair inside the cut, so that a line ending right at it is not drawn on both pages.
        m_pDoc->drawContents(&painter,
                             QRectF(0, slice.top + 0.5, m_Body.width(), slice.bottom - slice.top - 1.0));
        painter.restore();
    }

private:
    std::vector<Heading> listedHeadings() const
    {
        std::vector<Heading> listed;
        for (const Heading& h : headings(m_nContentsEnd))
            if (h.level <= 2)
                listed.push_back(h);
        return listed;
    }

    // Writes the page numbers into the contents; false when they were there already.
    bool fillContents(QTextTable& contents, const std::vector<Heading>& listed, int firstPrintedPage)
    {
        bool changed = false;
        QTextCursor edit(m_pDoc.get());
        edit.beginEditBlock();
        for (int row = 0; row < contents.rows() && static_cast<size_t>(row) < listed.size(); ++row) {
            const QTextTableCell cell = contents.cellAt(row, 1);
            const QString number = QString::number(listed[static_cast<size_t>(row)].page + firstPrintedPage);
            QTextCursor c = cell.firstCursorPosition();
            c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            if (c.selectedText() == number)
                continue;
            c.insertText(number);
            changed = true;
        }
        edit.endEditBlock();
        return changed;
    }

    int pageOf(const QTextBlock& b) const
    {
        const qreal top = span(b).first;
        const auto after = std::upper_bound(m_Pages.begin(), m_Pages.end(), top + 1.0,
                                            [](qreal y, const PageSlice& s) { return y < s.top; });
        return static_cast<int>(std::max<std::ptrdiff_t>(0, after - m_Pages.begin() - 1));
    }

    // Hands the document the pictures its HTML names, each asked for once; returns the name of one
    // that is not at hand.
    QString addPictures(const QString& html)
    {
        static const QRegularExpression source(QStringLiteral("<img[^>]*\\ssrc=\"([^\"]+)\""));
        for (auto it = source.globalMatch(html); it.hasNext();) {
            QString name = it.next().captured(1);
            auto known = m_Pictures.find(name);
            if (known == m_Pictures.end())
                known = m_Pictures.insert(name, m_PictureOf ? m_PictureOf(name) : QImage());
            if (known->isNull())
                return name;
            m_pDoc->addResource(QTextDocument::ImageResource, QUrl(name), *known);
        }
        return {};
    }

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

    // Top of the row's first line and bottom of its last, over all its cells.
    std::pair<qreal, qreal> rowSpan(const QTextTable& table, int row) const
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

    // The pages, from the top of the column down: a paragraph, a list item, a table shorter than
    // a page and a table row move whole to the next page when they would part, taking a heading
    // right above them along; a longer table repeats its header rows on every page it runs over;
    // a chapter heading that asks for a new page gets one. Only what is taller than a page is cut,
    // between lines where it can be.
    void paginate()
    {
        m_Pages.clear();
        const qreal height = m_Body.height();
        PageSlice page;
        qreal headingTop = -1; // top of a heading right above, which goes along to a new page
        const auto limit = [&] { return page.top + height - page.headHeight(); };
        const auto breakAt = [&](qreal y, qreal headTop = 0, qreal headBottom = 0) {
            if (y <= page.top + 1.0)
                return;
            page.bottom = y;
            m_Pages.push_back(page);
            page = PageSlice{y, 0, headTop, headBottom};
        };
        const auto breakBefore = [&](qreal top) { breakAt(headingTop > page.top + 1.0 ? headingTop : top); };
        QTextFrame* root = m_pDoc->rootFrame();
        for (QTextFrame::iterator it = root->begin(); !it.atEnd(); ++it) {
            if (QTextFrame* frame = it.currentFrame()) {
                const QRectF box = m_pDoc->documentLayout()->frameBoundingRect(frame);
                auto* table = qobject_cast<QTextTable*>(frame);
                if (table && box.height() > height) {
                    paginateRows(*table, box.top(), page, limit, breakAt, breakBefore);
                } else if (box.bottom() > limit()) {
                    breakBefore(box.top());
                    while (box.bottom() > limit() && limit() > page.top + 1.0)
                        breakAt(limit());
                }
                headingTop = -1;
                continue;
            }
            const QTextBlock b = it.currentBlock();
            const auto [top, bottom] = span(b);
            if (b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) {
                breakAt(m_pDoc->documentLayout()->blockBoundingRect(b).top());
                headingTop = -1;
            }
            if (bottom > limit()) {
                if (bottom - top <= height)
                    breakBefore(top);
                // Taller than a page: cut between its lines.
                const QTextLayout* layout = b.layout();
                const qreal origin =
                    m_pDoc->documentLayout()->blockBoundingRect(b).top() - layout->boundingRect().top();
                for (int i = 0; i < layout->lineCount() && bottom > limit(); ++i) {
                    const QTextLine line = layout->lineAt(i);
                    if (origin + line.y() + line.height() > limit())
                        breakAt(origin + line.y());
                }
                while (bottom > limit() && limit() > page.top + 1.0)
                    breakAt(limit());
            }
            headingTop = b.blockFormat().headingLevel() > 0 && top > page.top + 1.0 ? top : -1;
        }
        page.bottom = std::max(page.top + 1.0, m_pDoc->documentLayout()->documentSize().height());
        m_Pages.push_back(page);
    }

    // Pages inside a table that runs over more than one: a row that would part starts the next
    // page below the repeated header rows; when the first row after the header would, the whole
    // table does.
    template <class Limit, class BreakAt, class BreakBefore>
    void paginateRows(const QTextTable& table, qreal tableTop, const PageSlice& page, const Limit& limit,
                      const BreakAt& breakAt, const BreakBefore& breakBefore)
    {
        const int header = std::min(table.format().headerRowCount(), table.rows());
        const auto between = [&](int row) { // the height between a row and the one above
            const qreal above = rowSpan(table, row - 1).second;
            return (above + rowSpan(table, row).first) / 2.0;
        };
        const qreal headBottom = header > 0 && header < table.rows() ? between(header) : tableTop;
        for (int row = header; row < table.rows(); ++row) {
            const auto [top, bottom] = rowSpan(table, row);
            if (bottom <= limit())
                continue;
            if (row == header)
                breakBefore(tableTop);
            else
                breakAt(between(row), tableTop, headBottom);
            // A row taller than the page is cut at the page's foot.
            while (bottom > limit() && limit() > page.top + 1.0)
                breakAt(limit(), tableTop, headBottom);
        }
    }

    QPdfWriter& m_Writer;
    QSizeF m_Body;
    BookPictures m_PictureOf;
    std::unique_ptr<QTextDocument> m_pDoc;
    QHash<QString, QImage> m_Pictures;
    std::vector<PageSlice> m_Pages;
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

    // Every chapter is laid out before anything is drawn, each once, its contents numbered from
    // the page it starts on.
    std::vector<std::unique_ptr<CPagedDocument>> chapters;
    int firstPage = 1;
    for (const QString& html : book.chapters) {
        chapters.push_back(std::make_unique<CPagedDocument>(writer, body.size(), book.pictures));
        if (QString error = chapters.back()->load(html, firstPage); !error.isEmpty())
            return error;
        firstPage += chapters.back()->pageCount();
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
    return saveBytes(
        output, withDocumentInfo(pdf, {book.title, book.author, book.subject, book.keywords, book.creator}));
}
