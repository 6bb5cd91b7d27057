#pragma once
#include "map/mapshell.h"

class CMainFrame;

// What the map views ask of the main window: status bar, messages, the start-up document.
class CFrameMapShell : public CMapShell {
public:
    explicit CFrameMapShell(CMainFrame& frame) : m_Frame(frame) {}

    void SetMapLoadIndicator(LoadState state, int percent, const QString& text) override;
    void StartMapAnimation() override;
    void StopMapAnimation() override;
    void SetStatusText(const QString& text) override;
    void BringToFront() override;
    void ShowMessage(const QString& text) override;
    std::optional<QString> PendingStartupDocument() override;
    bool OpenDocument(const QString& path) override;
    void ClearStartupDocument() override;
    void RefreshAnalysisPane() override;

private:
    CMainFrame& m_Frame;
};
