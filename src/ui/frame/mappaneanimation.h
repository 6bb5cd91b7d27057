#pragma once
#include <QPixmap>

// The frames of the status bar's map pane animation: 16 x 16 pixels, a dot circling a ring.
int mapPaneFrameCount();
QPixmap mapPaneFrame(int index);
