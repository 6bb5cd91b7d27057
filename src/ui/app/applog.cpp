/*
 * Keeps one process-wide log file behind a mutex that open, close, fileName and write all take, so
 * a line never mixes with another thread's.
 */
#include "ui/app/applog.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include <QDir>
#include <QFile>

namespace {
std::mutex g_logLock;
QFile g_logFile;
} // namespace

namespace applog {

void open(const QString& folder)
{
    const std::lock_guard<std::mutex> lock(g_logLock);
    // An open QFile must be closed before it gets another name.
    g_logFile.close();
    const QString name = QStringLiteral("VeloraLog.txt");
    g_logFile.setFileName(folder.isEmpty() ? name : QDir(folder).filePath(name));
    // On failure the name is cleared, so fileName() returns an empty string.
    if (!g_logFile.open(QIODevice::ReadWrite | QIODevice::Truncate))
        g_logFile.setFileName(QString());
}

void close()
{
    const std::lock_guard<std::mutex> lock(g_logLock);
    g_logFile.close();
}

QString fileName()
{
    const std::lock_guard<std::mutex> lock(g_logLock);
    return g_logFile.fileName();
}

void write(const char* format, ...)
{
    char line[260];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n < 0)
        return;
    const std::lock_guard<std::mutex> lock(g_logLock);
    if (!g_logFile.isOpen())
        return;
    // vsnprintf returns the untruncated length: for n = 300 only the 259 characters in the buffer
    // are written.
    g_logFile.write(line, static_cast<qint64>(qMin<size_t>(static_cast<size_t>(n), sizeof line - 1)));
    g_logFile.flush();
}

} // namespace applog
