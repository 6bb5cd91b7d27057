#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

// The Qt side of the program's one way of writing a file (writeFileSafely): a temporary file
// beside the target renamed over it, a FIFO or device written directly, a read-only file refused,
// and on any failure the old file kept. Each returns the error, or an empty text on success.
QString saveBytes(const QString& path, const QByteArray& bytes);
QString savePng(const QString& path, const QImage& image);
