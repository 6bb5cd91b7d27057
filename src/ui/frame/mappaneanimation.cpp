/*
 * Paints the frames of a small status animation in code, each one drawn anew on every call.
 */
#include "ui/frame/mappaneanimation.h"

#include <cmath>
#include <numbers>

#include <QPainter>

int mapPaneFrameCount()
{
    return 8;
}

QPixmap mapPaneFrame(int index)
{
    QPixmap frame(16, 16);
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x8F, 0x99, 0xA2), 1.5));
    painter.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    // Index 0 puts the dot at the top; index 2 of 8 is a quarter turn clockwise, centred at (13.5,
    // 8) on the ring.
    const double angle = 2.0 * std::numbers::pi * index / mapPaneFrameCount();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x99, 0x00, 0x00));
    painter.drawEllipse(QPointF(8 + 5.5 * std::sin(angle), 8 - 5.5 * std::cos(angle)), 2.5, 2.5);
    return frame;
}
