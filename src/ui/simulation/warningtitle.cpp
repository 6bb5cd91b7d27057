/*
 * Paints the title word in a size that swings with time. A timer tick turns the elapsed time into
 * a height and asks for a repaint, and paintEvent() takes its font from shownFont(), which scales
 * that height down when the word would not fit.
 */
#include "ui/simulation/warningtitle.h"

#include <cmath>
#include <numbers>

#include <QPainter>

namespace {
constexpr int kLargest = 60;
constexpr int kMargin = 2;

QFont titleFont(int pixels)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setBold(true);
    font.setPixelSize(pixels);
    return font;
}
} // namespace

CWarningTitle::CWarningTitle(QWidget* parent) : QWidget(parent)
{
    // As high as the largest letters with their ascenders and descenders.
    setMinimumHeight(QFontMetrics(titleFont(kLargest)).height() + 2 * kMargin);
    m_Timer.setInterval(40);
    connect(&m_Timer, &QTimer::timeout, this, [this] {
        m_nHeight = heightAt(m_Clock.elapsed());
        update();
    });
}

// The height comes from the clock rather than from a count of ticks, so late ticks do not slow the
// swing. At 250 ms it is 50 - 10 * 0.707, rounded to 43.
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
    // Set here because the first tick comes only after 40 ms.
    m_nHeight = 40;
    m_Clock.start();
    m_Timer.start();
    update();
}

void CWarningTitle::stopAnimation()
{
    m_Timer.stop();
}

void CWarningTitle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setFont(shownFont());
    painter.setPen(QColor(128, 5, 23));
    painter.drawText(rect(), Qt::AlignHCenter | Qt::AlignVCenter, m_strText);
}

QFont CWarningTitle::shownFont() const
{
    // A word wider than the pane (a long translation) shrinks with the swing instead of being cut.
    QFont font = titleFont(m_nHeight);
    const int room = width() - 2 * kMargin;
    // Measured at the largest size, so the scale stays the same through the whole swing: with room
    // 200 and width 300, 40 becomes 26 and 60 becomes 40.
    const int wide = QFontMetrics(titleFont(kLargest)).horizontalAdvance(m_strText);
    if (wide > room && room > 0)
        font.setPixelSize(qMax(1, m_nHeight * room / wide));
    return font;
}
