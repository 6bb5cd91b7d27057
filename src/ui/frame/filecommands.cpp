/*
 * Carries the project through new, open and save, and keeps the path, window title and recent
 * files in step with it. Replacing the document from the menu or the recent list first passes
 * SaveModified, which can stop the action. Opening and saving work on the document first and set
 * the path once that has succeeded. Whether the path names a results file is stored beside it,
 * since that decides if Save may write there or must ask for a name.
 */
#include "ui/frame/filecommands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>

#include "analysis/calibrationfile.h"
#include "display/outputentry.h"
#include "model/projectfile.h"
#include "model/safefile.h"
#include "model/veloradoc.h"
#include "strings/localizedstring.h"
#include "strings/stringids.h"
#include "ui/app/appsettings.h"
#include "ui/app/commandstates.h"
#include "ui/app/uitext.h"
#include "ui/widgets/prompts.h"

namespace {
const QString kProjectFilter = QStringLiteral("Velora-Studio(*.rfp)");
const QString kOpenFilter = QStringLiteral("Velora-Studio(*.rfp *.rfr);;Velora-Studio(*.rfp);;(*.rfr)");

// Turns a path into the bytes the file system expects, as the core takes std::string paths.
std::string local(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}
} // namespace

CFileCommands::CFileCommands(QMainWindow& window, CVeloraDoc& doc, CCommandStates& commands)
    : QObject(&window), m_Window(window), m_Doc(doc), m_Commands(commands)
{
    updateWindowTitle();
}

QString CFileCommands::title() const
{
    const QString name = QFileInfo(m_strPath).fileName();
    return name.isEmpty() ? uiText(IDS_UNTITLED) : name;
}

bool CFileCommands::pathIsResults() const
{
    return m_bPathIsResults;
}

// Sets path and kind together; leaving out `isResults` marks the path as a project's, so a reset
// or a save also clears an earlier results file.
void CFileCommands::setPath(const QString& path, bool isResults)
{
    m_strPath = path;
    m_bPathIsResults = isResults;
    updateWindowTitle();
}

void CFileCommands::updateWindowTitle()
{
    // "[*]" is where the window shows that the project has unsaved changes.
    m_Window.setWindowTitle(title() + QStringLiteral("[*] - Velora Studio"));
}

// True means the caller may go on: nothing was modified, the changes were saved, or the planner
// chose to drop them.
bool CFileCommands::SaveModified()
{
    if (!m_Doc.IsModified())
        return true;
    QString prompt = uiText(MYAFX_IDP_ASK_TO_SAVE);
    prompt.replace(QStringLiteral("%1"), title());
    switch (prompts::askYesNoCancel(&m_Window, prompt)) {
    case QMessageBox::Yes:
        // The result of the save is passed on, so cancelling the file dialog or a failed write
        // also stops the caller.
        return DoSave(pathIsResults() ? QString() : m_strPath, true);
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

void CFileCommands::OnFileNew()
{
    if (SaveModified())
        NewUntitledDocument();
}

void CFileCommands::NewUntitledDocument()
{
    OnNewDocument(m_Doc);
    setPath(QString());
    emit documentReset();
}

void CFileCommands::OnFileOpen()
{
    const QString path = prompts::openFileName(&m_Window, uiText(MY_IDS_OPENFILE), kOpenFilter);
    if (!path.isEmpty())
        openDocument(path);
}

bool CFileCommands::openDocument(const QString& path)
{
    // Asked before anything is read, because loading works directly on m_Doc.
    if (!SaveModified())
        return false;
    DocumentFileKind kind = DocumentFileKind::Other;
    try {
        kind = OnOpenDocument(m_Doc, local(path));
    } catch (const std::exception& error) {
        // With the path emptied, a later Save asks for a name and cannot write over the file that
        // failed to load.
        setPath(QString());
        emit documentReset();
        // An unreadable file also leaves the recent-file list.
        CAppSettings().removeRecentFile(path);
        prompts::message(&m_Window,
                         QStringLiteral("The file \"%1\" could not be read.\n%2")
                             .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(error.what())));
        return false;
    }
    if (kind != DocumentFileKind::Results) {
        // The project's calibration is read once, with the project; one that cannot be read is
        // told and left out.
        try {
            loadProjectCalibration(m_Doc, local(path));
        } catch (const std::exception& error) {
            const std::string file = fileNameOf(calibrationPathOf(local(path)));
            prompts::message(
                &m_Window,
                QString::fromStdString(COutputEntry::message(IDS_CALIBRATION_UNUSABLE,
                                                             {file, std::string(error.what())}, localizedText)
                                           .render(localizedText)));
        }
    }
    // Set before the signals below, so that receivers already find the new path and title.
    setPath(QFileInfo(path).absoluteFilePath(), kind == DocumentFileKind::Results);
    CAppSettings().addRecentFile(m_strPath);
    emit documentReset();
    if (kind == DocumentFileKind::Results) {
        emit resultsFileOpened(QString(m_strPath)); // a copy: the receiver retitles the document
        // Opened, not edited: the network brought in from the results is the file's content.
        m_Doc.SetModifiedFlag(false);
    } else {
        emit projectLoaded();
    }
    return true;
}

void CFileCommands::OnFileSave()
{
    // A results file that was opened is never overwritten by a project: Save asks for a name.
    DoSave(pathIsResults() ? QString() : m_strPath, true);
}

void CFileCommands::OnFileSaveAs()
{
    DoSave(QString(), true);
}

// An empty path brings up the dialog. False means that the planner cancelled or that writing
// failed, and in both cases the document keeps its path.
bool CFileCommands::DoSave(const QString& path, bool replace)
{
    QString name = path;
    const bool fromDialog = name.isEmpty();
    if (fromDialog) {
        QString proposal = m_strPath;
        if (pathIsResults()) {
            // A results file "site.rfr" is proposed as "site.rfp", so the project lands beside the
            // results under its own extension.
            if (proposal.endsWith(QStringLiteral(".rfr"), Qt::CaseInsensitive))
                proposal.chop(4);
            proposal += QStringLiteral(".rfp");
        } else if (proposal.isEmpty() && replace)
            proposal = QString::fromStdString(proposedProjectName(title().toStdString()));
        name = prompts::saveFileName(&m_Window, uiText(replace ? IDS_SAVE : MY_IDS_SAVEFILECOPY), proposal,
                                     kProjectFilter);
        if (name.isEmpty())
            return false;
    }
    name = QString::fromStdString(projectSaveName(name.toStdString()));
    try {
        OnSaveDocument(m_Doc, local(name));
        // The calibration goes with the project, beside it under the project's new name.
        saveProjectCalibration(m_Doc, local(name));
    } catch (const std::exception& error) {
        // The save went through a temporary file, so nothing partial is left behind.
        prompts::message(&m_Window,
                         QStringLiteral("The file \"%1\" could not be saved.\n%2")
                             .arg(QDir::toNativeSeparators(name), QString::fromLocal8Bit(error.what())));
        return false;
    }
    // Without `replace` the file is just a copy: path, title and recent files stay as they were.
    if (replace) {
        setPath(QFileInfo(name).absoluteFilePath());
        CAppSettings().addRecentFile(m_strPath);
    }
    return true;
}

void CFileCommands::updateRecentFiles()
{
    QMenu* file = m_Window.menuBar()->findChild<QMenu*>(QStringLiteral("FILE"));
    QAction* end = m_Window.findChild<QAction*>(QStringLiteral("recentEnd"));
    // Without the menu or the "recentEnd" action there is no place to insert the entries.
    if (!file || !end)
        return;
    // Deleting an action also takes it out of the menu, so the old entries vanish before the new
    // ones are added. The list must be cleared too, as its pointers are now dangling.
    qDeleteAll(m_RecentActions);
    m_RecentActions.clear();
    const QStringList files = CAppSettings().recentFiles();
    for (int i = 0; i < files.size(); ++i) {
        auto* a =
            new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(files.at(i))), file);
        a->setObjectName(QStringLiteral("recent%1").arg(i + 1));
        const QString& target = files.at(i);
        // The lambda captures its own copy of the path, because `files` is gone when the entry is
        // clicked.
        connect(a, &QAction::triggered, this, [this, target] { openDocument(target); });
        // Inserting before the fixed end marker keeps the list's order, with entry 1 on top.
        file->insertAction(end, a);
        m_RecentActions << a;
    }
    m_Commands.refreshCommandStates();
}

QString CFileCommands::proposedPath(const QString& extension) const
{
    const QFileInfo project(m_strPath);
    const QString folder = m_strPath.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                               : project.absolutePath();
    // Only the last suffix is dropped: "plan.v2.rfp" with extension "pdf" gives "plan.v2.pdf". A
    // project without a path uses the untitled text as its name.
    const QString name = m_strPath.isEmpty() ? title() : project.completeBaseName();
    return QDir(folder).filePath(name + QLatin1Char('.') + extension);
}
