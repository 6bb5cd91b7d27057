/*
 * Amends a finished PDF by appending to it, leaving the bytes already there as they are. The old
 * trailer supplies the object count, the catalogue and the offset of the previous cross-reference
 * section; from these come a new information object, a section with one entry and a new trailer.
 * Offsets are taken from the growing output, so the pieces must be appended in this order.
 */
#include "report/pdfdocumentinfo.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

// A PDF text string: UTF-16 with its byte order mark, in hexadecimal.
QByteArray textString(const QString& text)
{
    // The high byte goes first, as the mark says: "A" becomes <feff0041>. Hexadecimal also spares
    // escaping brackets and backslashes.
    QByteArray bytes("\xfe\xff", 2);
    for (const QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() >> 8));
        bytes.append(static_cast<char>(c.unicode() & 0xff));
    }
    return '<' + bytes.toHex() + '>';
}

} // namespace

QByteArray withDocumentInfo(const QByteArray& pdf, const PdfDocumentInfo& info)
{
    // The last trailer names the object count and the catalogue; the last startxref the section.
    static const QRegularExpression trailer(
        QStringLiteral("trailer\\s*<<(.*?)>>\\s*startxref\\s*(\\d+)\\s*%%EOF\\s*$"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression size(QStringLiteral("/Size\\s+(\\d+)"));
    static const QRegularExpression root(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)"));
    // Latin-1 turns each byte into one character, so binary data before the trailer does no harm
    // to the match.
    const QString tail = QString::fromLatin1(pdf.right(4096));
    const auto end = trailer.match(tail);
    if (!end.hasMatch())
        return pdf;
    const auto count = size.match(end.captured(1));
    const auto catalogue = root.match(end.captured(1));
    if (!count.hasMatch() || !catalogue.hasMatch())
        return pdf;
    // /Size is one above the highest object number, hence the first free one: with /Size 12 the
    // new object is 12 and the new /Size 13.
    const int object = count.captured(1).toInt();

    QByteArray update = pdf;
    if (!update.endsWith('\n'))
        update += '\n';
    const qsizetype objectOffset = update.size();
    // The creation date stays the writer's, so that a reproducible build keeps its bytes.
    QByteArray date =
        "(D:" + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "Z)";
    // The opening bracket is 14 characters after the slash, and the copied piece includes both
    // brackets. With the slash at 100 and the closing bracket at 137, it is the 24 bytes from 114.
    if (const qsizetype at = pdf.indexOf("/CreationDate ("); at >= 0)
        if (const qsizetype close = pdf.indexOf(')', at); close > at)
            date = pdf.mid(at + 14, close - at - 13);
    update += QByteArray::number(object) + " 0 obj\n<<\n";
    const std::pair<const char*, const QString*> entries[] = {{"Title", &info.title},
                                                              {"Author", &info.author},
                                                              {"Subject", &info.subject},
                                                              {"Keywords", &info.keywords},
                                                              {"Creator", &info.creator}};
    for (const auto& [key, value] : entries)
        if (!value->isEmpty())
            update += '/' + QByteArray(key) + ' ' + textString(*value) + '\n';
    // The new dictionary replaces the old one as a whole, so the producer and the date must be
    // written again.
    update += "/Producer " + textString(QStringLiteral("Qt " QT_VERSION_STR)) + "\n/CreationDate " + date
              + "\n>>\nendobj\n";
    const qsizetype xref = update.size();
    // An entry must be exactly 20 bytes long, which is why the offset is padded to ten digits and
    // a space stands before the line end.
    update += "xref\n" + QByteArray::number(object) + " 1\n"
              + QByteArray::number(objectOffset).rightJustified(10, '0') + " 00000 n \n";
    update += "trailer\n<<\n/Size " + QByteArray::number(object + 1) + "\n/Root "
              + catalogue.captured(1).toLatin1() + "\n/Info " + QByteArray::number(object) + " 0 R\n/Prev "
              + end.captured(2).toLatin1() + "\n>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return update;
}
