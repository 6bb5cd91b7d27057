/*
 * A modeless download window that decides for itself when to appear. One timer drives tick(),
 * which shows the window on the fifth tick: after five seconds from construction, or half a second
 * from restart(). Cancelling hides it and stops the timer until the next restart().
 */
#include "map/connstatus.h"

#include <algorithm>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "strings/localizedstring.h"

namespace {

QString localised(unsigned id)
{
    return QString::fromStdString(LoadLocalizedString(id));
}

constexpr int kTicksBeforeShowing = 5;

} // namespace

CConnStatus::CConnStatus(QWidget* owner) : QDialog(owner)
{
    setModal(false);
    setWindowTitle(localised(IDS_DOWNLOADDLG));
    auto* layout = new QVBoxLayout(this);
    m_pStatus = new QLabel(localised(IDS_DOWNLOADDLG), this);
    m_pStatus->setTextFormat(Qt::PlainText);
    layout->addWidget(m_pStatus);

    m_pProgress = new QProgressBar(this);
    m_pProgress->setRange(1, 100);
    m_pProgress->setTextVisible(false);
    m_pProgress->setStyleSheet("QProgressBar::chunk { background-color: rgb(128, 128, 200); }");
    layout->addWidget(m_pProgress);

    auto* hint = new QTextEdit(this);
    hint->setReadOnly(true);
    hint->setFont(QFont("Tahoma"));
    hint->setPlainText(localised(IDS_DOWNLOADHINT));
    QTextBlockFormat indented;
    indented.setIndent(1);
    QTextCursor cursor(hint->document());
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(indented);
    layout->addWidget(hint);

    auto* cancel = new QPushButton(localised(IDS_BTN_CANCEL), this);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    connect(cancel, &QPushButton::clicked, this, [this] {
        hide();
        // restart() may have begun a new count while the window was open; left running, it would
        // bring the window back.
        m_Timer.stop();
        emit cancelled();
    });

    connect(&m_Timer, &QTimer::timeout, this, &CConnStatus::tick);
    m_Timer.start(1000);
}

void CConnStatus::restart()
{
    m_nTicks = 0;
    m_Timer.start(100);
}

void CConnStatus::tick()
{
    // Tested for equality because the timer runs on: a window hidden after the fifth tick stays
    // hidden until restart() resets the count.
    if (++m_nTicks != kTicksBeforeShowing)
        return;
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    show();
}

void CConnStatus::setStatusText(const QString& text)
{
    m_pStatus->setText(text);
}

void CConnStatus::setProgress(int value, int maximum)
{
    if (value == 0) {
        m_pProgress->setValue(m_pProgress->minimum());
    } else if (value < 0 || maximum <= 0) {
        m_pProgress->setValue(m_pProgress->maximum());
    } else {
        // 30 of 200 gives 15. The clamp lifts 1 of 500, which rounds down to 0, to the bar's
        // minimum of 1 and holds values above the maximum at 100.
        m_pProgress->setValue(std::clamp(value * 100 / maximum, 1, 100));
    }
}
