/*
 * Passes bytes to writeFileSafely and turns its FileError into the returned text. savePng encodes
 * the whole image in memory first, so a failed encoding leaves the target file untouched.
 */
#include "report/filesave.h"

#include <QBuffer>
#include <QFile>

#include <string_view>

#include "model/safefile.h"

QString saveBytes(const QString& path, const QByteArray& bytes)
{
    try {
        // The view borrows the bytes, which outlive the call.
        writeFileSafely(QFile::encodeName(path).toStdString(),
                        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } catch (const FileError& e) {
        return QString::fromLocal8Bit(e.what());
    }
    return {};
}

QString savePng(const QString& path, const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG"))
        return QStringLiteral("cannot encode \"%1\" as PNG").arg(path);
    return saveBytes(path, png);
}
