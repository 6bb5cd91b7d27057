#pragma once
#include <QLocale>
#include <QString>

class QWidget;

// Texts of the string database as Qt strings: UTF-8 decoded, line breaks as "\n".
QString uiText(unsigned id);
// The text of a database identifier looked up by its name (menus, navigation captions).
QString uiTextByName(const char* name);
// A menu text without the stored "\t<shortcut>" part; the action carries its own shortcut.
QString menuText(const char* name);
// The locale of the window's language, for figures the planner reads and types.
QLocale uiLocale();
// After a load of the string database that failed: its parse error in a message box, if any.
void reportStringDatabaseError(QWidget* parent);
