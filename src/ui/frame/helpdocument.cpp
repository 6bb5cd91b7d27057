/*
 * Opens a document on disk through the desktop, after checking that it exists and that a PDF
 * program is registered. If either the check or the opening fails, the user is offered the folder.
 */
#include "ui/frame/helpdocument.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "strings/stringids.h"
#include "ui/app/uitext.h"
#include "ui/widgets/prompts.h"

namespace {

// Whether the desktop names a program for PDF files. Where it cannot be asked (no freedesktop
// tools), the desktop's own handling is trusted.
bool desktopShowsPdf()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty())
        return true;
    QProcess process;
    process.start(query,
                  {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("application/pdf")});
    // The wait blocks the caller for at most three seconds. A timeout or a tool that cannot start
    // counts as yes, so opening is still tried.
    if (!process.waitForFinished(3000))
        return true;
    return !process.readAllStandardOutput().trimmed().isEmpty();
#else
    return true;
#endif
}

} // namespace

void openHelpDocument(QWidget* parent, const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile()) {
        prompts::message(parent,
                         uiText(IDS_HELP_MISSING).replace(QStringLiteral("%s"), file.absoluteFilePath()));
        return;
    }
    // The order matters: without a registered program openUrl is not called, and the question
    // below appears.
    if (desktopShowsPdf() && QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath())))
        return;
    const QString question = uiText(IDS_HELP_NOVIEWER).replace(QStringLiteral("%s"), file.absoluteFilePath());
    // This is the folder's path, not the file's.
    if (prompts::askYesNoCancel(parent, question) == QMessageBox::Yes)
        QDesktopServices::openUrl(QUrl::fromLocalFile(file.absolutePath()));
}
