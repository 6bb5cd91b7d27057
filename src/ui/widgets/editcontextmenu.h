#pragma once

class QLineEdit;
class QMenu;

// The localised Copy, Cut and Paste menu of the panes' one-line edits.
void installEditContextMenu(QLineEdit* edit);
// The menu for the edit's current state (selection, read-only, clipboard); the caller owns it.
QMenu* createEditContextMenu(QLineEdit* edit);
