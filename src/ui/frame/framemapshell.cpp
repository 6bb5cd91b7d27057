/*
 * Forwards what the map views ask for to the main frame, its status bar and file commands, and to
 * the application object that holds the document named at start. It keeps no state beyond the
 * frame reference, so the frame must outlive it.
 */
#include "ui/frame/framemapshell.h"

#include <QStatusBar>

#include "map/mapview.h"
#include "ui/analysis/resultsbar.h"
#include "ui/frame/filecommands.h"
#include "ui/frame/mainframe.h"
#include "ui/frame/veloraapp.h"
#include "ui/widgets/prompts.h"

void CFrameMapShell::SetMapLoadIndicator(LoadState state, int percent, const QString& text)
{
    // While loading, the percent passed in is ignored: state 0 makes the frame show the loading
    // text and an empty bar.
    if (state == LoadState::Loading) {
        m_Frame.SetMapLoadIndicator(0, 100, true);
        return;
    }
    // The text is a signal as well as a caption. "Error" marks a failure, an empty text means only
    // the percentage counts (40 shows as 40), and another text fills the bar.
    const bool failed = text == QLatin1String("Error");
    m_Frame.SetMapLoadIndicator(100, text.isEmpty() ? percent : 100, !failed);
    // The loaded flag is refreshed only when a text came, not on plain percentage updates.
    if (!text.isEmpty())
        m_Frame.setMapPageLoaded(CIEView::mapPageLoaded() != 0);
}

void CFrameMapShell::StartMapAnimation()
{
    m_Frame.AnimateMapPane(true);
}

void CFrameMapShell::StopMapAnimation()
{
    m_Frame.AnimateMapPane(false);
}

void CFrameMapShell::SetStatusText(const QString& text)
{
    m_Frame.statusBar()->showMessage(text);
}

void CFrameMapShell::BringToFront()
{
    m_Frame.raise();
    m_Frame.activateWindow();
}

void CFrameMapShell::ShowMessage(const QString& text)
{
    prompts::message(&m_Frame, text);
}

std::optional<QString> CFrameMapShell::PendingStartupDocument()
{
    const CVeloraApp* app = CVeloraApp::instance();
    // An empty path counts as no document, so a caller never receives an empty name to open.
    if (!app || app->pendingDocument().isEmpty())
        return std::nullopt;
    return app->pendingDocument();
}

bool CFrameMapShell::OpenDocument(const QString& path)
{
    return m_Frame.fileCommands().openDocument(path);
}

void CFrameMapShell::ClearStartupDocument()
{
    if (CVeloraApp* app = CVeloraApp::instance())
        app->clearPendingDocument();
}

void CFrameMapShell::RefreshAnalysisPane()
{
    // The analysis map has placed the loaded network's markers: list the results, show row 1.
    if (CResultsBar* results = m_Frame.resultsBar())
        results->RefreshFromMap();
}
