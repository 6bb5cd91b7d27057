#pragma once
#include <QDialog>

// The About box: the About picture, "Velora Version <program version>" and the copyright line.
class CAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit CAboutBox(QWidget* parent = nullptr);
    static QString versionLine();
};
