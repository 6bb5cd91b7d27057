#pragma once
#include <QString>
#include <QStringList>

// What goes into one help document.
struct BookSources {
    QStringList chapters;  // HTML files; each starts on a new page
    QString imageFolder;   // where the pictures named in <img src="…"> are
    QString veloraProgram; // the command-line tool whose help text fills <!-- velora-help … -->
    QString pageWord;      // "Page" in the document's language, for the page footer
};

// Writes the chapters as one paginated A4 PDF: a line of text never straddles a page edge, a
// paragraph and a heading never part at a page break, <!-- contents --> becomes the table of
// contents with page numbers, and every page carries the chapter in its head and its number at
// its foot. Returns the error, or an empty text on success.
QString writeBook(const QString& output, const BookSources& sources);
