#pragma once
#include <QByteArray>
#include <QString>

// The document information a reader's viewer and search index show.
struct PdfDocumentInfo {
    QString title;
    QString author;
    QString subject;
    QString keywords;
    QString creator;
};

// `pdf` with an incremental update that gives it `info` as its document information: a new
// information dictionary, a cross-reference section for it and a trailer that points back at the
// previous one, as a PDF reader expects of an amended file. The PDF writer at hand sets the title
// and the creator only. Returns `pdf` unchanged when it ends in no trailer this can amend.
QByteArray withDocumentInfo(const QByteArray& pdf, const PdfDocumentInfo& info);
