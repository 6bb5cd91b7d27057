#pragma once
#include <QLocale>
#include <QString>

// Texts of the string database as Qt strings: UTF-8 decoded, line breaks as "\n".
QString uiText(unsigned id);
// The text of a database identifier looked up by its name (menus, navigation captions).
QString uiTextByName(const char* name);
// A menu text without the stored "\t<shortcut>" part; the action carries its own shortcut.
QString menuText(const char* name);
// The locale of the window's language, for figures the planner reads and types.
QLocale uiLocale();
// The parse error of the string database's last load; empty when it loaded.
QString stringDatabaseError();
