#pragma once
#include <QList>
#include <QObject>
#include <QString>

class CCommandStates;
class CVeloraDoc;
class QMainWindow;
class QAction;

// The file commands of the window: New, Open, Save, Save As, the recent-file list and the
// question whether to save changes. The project file itself is read and written by the core.
class CFileCommands : public QObject {
    Q_OBJECT
public:
    // The commands of `window`'s File menu on `doc`; they change what `commands` allow.
    CFileCommands(QMainWindow& window, CVeloraDoc& doc, CCommandStates& commands);

    // The document's path; empty while it has none.
    QString path() const { return m_strPath; }
    // The file title of the path, or the untitled text.
    QString title() const;
    // What a save dialog for a file of the project proposes: the project's folder and name with
    // `extension` ("rfr", "pdf"); for a project never saved, the planner's documents folder.
    QString proposedPath(const QString& extension) const;

    // Asks whether to save a modified project. False when the caller must stop (Cancel, or Yes
    // and the save failed).
    bool SaveModified();
    // Opens a project, or hands a results file to the network analysis pane. False on failure
    // (after the message) or when the planner kept the modified project.
    bool openDocument(const QString& path);
    // Saves under `path`, or under a name the planner chooses when `path` is empty. With `replace`
    // the name becomes the document's path and enters the recent-file list.
    bool DoSave(const QString& path, bool replace);
    // An empty, untitled project, without asking about the old one.
    void NewUntitledDocument();

    QList<QAction*> recentActions() const { return m_RecentActions; }
    // The window title from the file title, in the current language for an untitled project.
    void updateWindowTitle();

public slots:
    void OnFileNew();
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();
    void updateRecentFiles();

signals:
    // The project was replaced (new or opened): views and panes start afresh.
    void documentReset();
    // A project was loaded from a file.
    void projectLoaded();
    // A results file picked in Open, for the network analysis pane to read.
    void resultsFileOpened(const QString& path);

private:
    void setPath(const QString& path, bool isResults = false);
    // True when the path is a results file that was opened: Save then asks for a project name.
    bool pathIsResults() const;

    QMainWindow& m_Window;
    CVeloraDoc& m_Doc;
    CCommandStates& m_Commands;
    QString m_strPath;
    bool m_bPathIsResults = false;
    QList<QAction*> m_RecentActions;
};
