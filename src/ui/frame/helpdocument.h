#pragma once
#include <QString>

class QWidget;

// Opens a help or licence document with the desktop's PDF viewer. A document that is not there,
// or a desktop without a PDF viewer, is said in a message, which offers the document's folder.
void openHelpDocument(QWidget* parent, const QString& path);
