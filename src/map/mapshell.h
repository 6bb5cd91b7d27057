#pragma once
#include <QString>
#include <optional>

// What a map view asks of the main window and its panes. Every call has a default that does
// nothing, so a view works on its own (tests, or before the window is complete).
class CMapShell {
public:
    virtual ~CMapShell() = default;

    enum class LoadState { Loading, Loaded };
    // The status bar's map-load indicator.
    virtual void SetMapLoadIndicator(LoadState state, int percent, const QString& text) {}
    virtual void StartMapAnimation() {}
    virtual void StopMapAnimation() {}
    virtual void SetStatusText(const QString& text) {}
    // Raises the main window (F5 on the map).
    virtual void BringToFront() {}
    // A message box with plain text.
    virtual void ShowMessage(const QString& text) {}
    // The project named on the command line that waits for the planning page.
    virtual std::optional<QString> PendingStartupDocument() { return std::nullopt; }
    virtual bool OpenDocument(const QString& path) { return false; }
    virtual void ClearStartupDocument() {}
    // The network analysis pane shows the analysis map's network afresh.
    virtual void RefreshAnalysisPane() {}
};
