#pragma once
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

// The picture an <img src="NAME"> names, or a null image when there is none.
using BookPictures = std::function<QImage(const QString& name)>;

// What goes into one paginated document.
struct Book {
    QStringList chapters; // HTML; each starts on a new page
    BookPictures pictures;
    QString pageWord; // "Page" in the document's language, for the page footer
    QString title;    // of the PDF file
    QString creator;  // the program that wrote it
    QString author;   // of the PDF file's document information, with the subject and keywords
    QString subject;
    QString keywords;
};

// Writes the chapters as one paginated A4 PDF: a line of text never straddles a page edge, a
// paragraph and a heading never part at a page break, the paragraph "[contents]" becomes the
// table of contents of its chapter with page numbers, and every page carries the chapter in its
// head and its number at its foot. The file is saved as saveBytes saves (the old one kept on failure).
// Returns the error, or an empty text on success.
QString writeBook(const QString& output, const Book& book);
