/*
 * Puts the program's rules for names around Qt's file dialog. The constructor reads the extension
 * from the filter, and for saves this also decides whether the metadata name check applies.
 * accept() runs that check while the window is still open, and confirmedPath() completes the path
 * once it has closed. The two static prompts join these steps and turn a cancelled dialog into an
 * empty string.
 */
#include "ui/widgets/filedialog.h"

#include <QLineEdit>
#include <QRegularExpression>

#include "exchange/metadataexport.h"
#include "strings/stringids.h"
#include "ui/app/modeltext.h"
#include "ui/app/uitext.h"
#include "ui/widgets/prompts.h"

CFileDialog::CFileDialog(QWidget* parent, bool open, const QString& title, const QString& filter)
    : QFileDialog(parent, title, QString(), filter), m_bOpen(open)
{
    // Qt's own dialog, because only it lets the program look at the name before accepting it.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    setLabelText(QFileDialog::FileName, uiText(IDS_FILENAME_LABEL));
    setLabelText(QFileDialog::Accept, uiText(open ? MY_IDS_OPENFILE : IDS_SAVE));
    // Only the first "*.ext" counts: "Velora-Studio (*.rfr)" gives "rfr". A filter of "*.*" alone
    // does not match, so the extension stays empty and a save path is returned as chosen.
    const QRegularExpressionMatch pattern =
        QRegularExpression(QStringLiteral("\\*\\.([A-Za-z0-9]+)")).match(filter);
    if (pattern.hasMatch())
        m_strExtension = pattern.captured(1);
    m_bMetadataMode = !open && m_strExtension.compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0;
    // Wide enough for the date and size columns of the file list.
    resize(sizeHint().expandedTo(QSize(860, 500)));
}

QString CFileDialog::typedName() const
{
    // The edit inside Qt's own dialog holds the name exactly as typed. If no child has this object
    // name, the first selected file stands in for it.
    if (const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        return edit->text();
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : QFileInfo(files.front()).fileName();
}

void CFileDialog::accept()
{
    // A typed folder is opened, as the dialog does it; the name rules are for file names.
    const QStringList files = selectedFiles();
    const bool folder = !files.isEmpty() && QFileInfo(files.front()).isDir();
    if (m_bMetadataMode && !folder) {
        // fileName() drops a typed folder, so "out/MD1.txt" is checked as "MD1.txt". A nonzero
        // result is the string identifier of the reason.
        const unsigned rejection = checkMetadataFileName(toModel(QFileInfo(typedName()).fileName()));
        if (rejection != 0) {
            // An identifier without a text in the database shows its own name.
            QString text = uiText(rejection);
            if (text.isEmpty() || text.startsWith(QLatin1String("IDS_")))
                text = QString::fromLatin1(metadataFileNameFallback(rejection));
            prompts::message(this, text);
            return;
        }
    }
    QFileDialog::accept();
}

QString CFileDialog::confirmedPath() const
{
    const QStringList files = selectedFiles();
    if (files.isEmpty())
        return QString();
    if (m_bOpen || m_strExtension.isEmpty())
        return files.front();
    return QString::fromStdString(
        confirmedSavePath(files.front().toStdString(), m_strExtension.toStdString(), m_bMetadataMode));
}

QString CFileDialog::promptOpen(QWidget* parent, const QString& title, const QString& filter)
{
    CFileDialog dialog(parent, true, title, filter);
    return dialog.exec() == QDialog::Accepted ? dialog.confirmedPath() : QString();
}

QString CFileDialog::promptSave(QWidget* parent, const QString& title, const QString& proposal,
                                const QString& filter)
{
    CFileDialog dialog(parent, false, title, filter);
    const QFileInfo info(proposal);
    if (!proposal.isEmpty()) {
        // A bare name such as "net.rfr" has the path ".", which would replace the dialog's
        // starting folder.
        if (!info.path().isEmpty() && info.path() != QLatin1String("."))
            dialog.setDirectory(info.path());
        dialog.selectFile(info.fileName());
    }
    return dialog.exec() == QDialog::Accepted ? dialog.confirmedPath() : QString();
}
