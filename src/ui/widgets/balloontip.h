#pragma once
#include <QFrame>

class QLabel;

// The error balloon of a rejected field edit: an error icon, a bold title and the text, shown
// under the edit until the user types, clicks or a few seconds pass.
class CBalloonTip : public QFrame {
    Q_OBJECT
public:
    explicit CBalloonTip(QWidget* owner);

    void showAt(QWidget* edit, const QString& title, const QString& text);
    QString title() const;
    QString text() const;

private:
    QLabel* m_pIcon;
    QLabel* m_pTitle;
    QLabel* m_pText;
};
