#pragma once
#include <QRect>

#include <optional>

// Where the main window opens: the remembered place when it still lies on the screen, otherwise
// the preferred size, shrunk to the screen's free area (without panels and docks) and centred in
// it. A laptop screen of 1366 × 768 must show the whole window, status bar included.
struct WindowPlacement {
    QRect rect;             // the window's frame, decorations included
    bool maximized = false; // the screen is too small for the preferred size, or it was so left
};

// `frameMargins`: what the window system adds around the client area (title bar, borders).
WindowPlacement placeMainWindow(const QRect& available, const QSize& preferred, const QSize& frameMargins,
                                const std::optional<WindowPlacement>& remembered);
