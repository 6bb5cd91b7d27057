#pragma once
#include <QString>

class QWidget;

// A field's name for a screen reader from the text of its label: without the mnemonic mark and
// the closing colon ("&Node name(ID):" is read as "Node name(ID)").
QString labelName(const QString& labelText);
void nameAfterLabel(QWidget* field, const QString& labelText);
