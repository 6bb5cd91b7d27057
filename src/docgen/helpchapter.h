#pragma once
#include <QString>

// One help document's chapter source, read from `path` with <!-- velora-help --> replaced by the
// help of the command-line tool `veloraProgram` and of each of its commands, as the tool prints
// them. Sets `error` and returns an empty text when the source or the tool cannot be read.
QString readHelpChapter(const QString& path, const QString& veloraProgram, QString& error);
