#pragma once
#include <QLatin1String>
#include <QPushButton>

// A push button named for the tests and the style sheets; its text comes with the pane's Relabel.
inline QPushButton* newNamedButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    return button;
}
