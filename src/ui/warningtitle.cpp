/*
 * Paints a centred word whose pixel size follows a cosine of the elapsed time. The timer only
 * triggers the recalculation and the repaint; the font size depends on the height alone, not on
 * the width of the word.
 */
#include "ui/warningtitle.h"

#include <cmath>
#include <numbers>

#include <QPainter>

CWarningTitle::CWarningTitle(QWidget* parent) : QWidget(parent)
{
    setMinimumHeight(70);
    m_Timer.setInterval(40);
    connect(&m_Timer, &QTimer::timeout, this, [this] {
        m_nHeight = heightAt(m_Clock.elapsed());
        update();
    });
}

int CWarningTitle::heightAt(qint64 ms)
{
    const double t = static_cast<double>(ms) / 1000.0;
    return static_cast<int>(std::lround(50.0 - 10.0 * std::cos(std::numbers::pi * t)));
}

void CWarningTitle::setText(const QString& text)
{
    m_strText = text;
    update();
}

void CWarningTitle::startAnimation()
{
    // Puts the first repaint at the low point, where the restarted clock begins too.
    m_nHeight = 40;
    m_Clock.start();
    m_Timer.start();
    update();
}

// The word keeps the height it had at the last tick.
void CWarningTitle::stopAnimation()
{
    m_Timer.stop();
}

void CWarningTitle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    QFont font(QStringLiteral("Tahoma"));
    font.setBold(true);
    font.setPixelSize(m_nHeight);
    painter.setFont(font);
    painter.setPen(QColor(128, 5, 23));
    painter.drawText(rect(), Qt::AlignHCenter | Qt::AlignVCenter, m_strText);
}
