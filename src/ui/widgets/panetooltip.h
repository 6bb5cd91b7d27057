#pragma once
#include <QString>

class QWidget;

// Pane tooltips stay up for 20 s and wrap at 300 pixels; long texts are shown in full.
void setPaneToolTip(QWidget* widget, const QString& text);
