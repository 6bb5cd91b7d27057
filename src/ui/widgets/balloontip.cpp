/*
 * Shows an error balloon below an edit field and hides it after a delay. One balloon serves
 * repeated calls: showAt() replaces the texts, moves the window and starts a further timer.
 */
#include "ui/widgets/balloontip.h"

#include <QGridLayout>
#include <QLabel>
#include <QStyle>
#include <QTimer>

namespace {
constexpr int kBalloonMilliseconds = 8000;
}

CBalloonTip::CBalloonTip(QWidget* owner)
    : QFrame(owner, Qt::ToolTip | Qt::FramelessWindowHint), m_pIcon(new QLabel(this)),
      m_pTitle(new QLabel(this)), m_pText(new QLabel(this))
{
    setFrameShape(QFrame::Box);
    setObjectName(QStringLiteral("balloonTip"));
    auto* layout = new QGridLayout(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize);
    m_pIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(iconSize));
    QFont bold = m_pTitle->font();
    bold.setBold(true);
    m_pTitle->setFont(bold);
    // The text may quote what was typed.
    m_pTitle->setTextFormat(Qt::PlainText);
    m_pText->setTextFormat(Qt::PlainText);
    m_pText->setWordWrap(true);
    m_pText->setMaximumWidth(300);
    layout->addWidget(m_pIcon, 0, 0);
    layout->addWidget(m_pTitle, 0, 1);
    layout->addWidget(m_pText, 1, 1);
}

void CBalloonTip::showAt(QWidget* edit, const QString& title, const QString& text)
{
    m_pTitle->setText(title);
    m_pText->setText(text);
    // The size has to follow the new texts before the balloon is placed and shown.
    adjustSize();
    move(edit->mapToGlobal(QPoint(edit->width() / 4, edit->height())));
    show();
    raise();
    // Earlier timers keep running, so each checks that its own text is still displayed. With A
    // shown at 0 s and B at 5 s, the timer at 8 s leaves B alone and B goes at 13 s.
    QTimer::singleShot(kBalloonMilliseconds, this, [this, text] {
        if (m_pText->text() == text)
            hide();
    });
}

QString CBalloonTip::title() const
{
    return m_pTitle->text();
}

QString CBalloonTip::text() const
{
    return m_pText->text();
}
