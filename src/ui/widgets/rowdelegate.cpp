/*
 * Adds grid lines and extra height to the standard item painting.
 */
#include "ui/widgets/rowdelegate.h"

#include <QPainter>

void CRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const
{
    // The style paints first, as its background would cover the lines.
    QStyledItemDelegate::paint(painter, option, index);
    if (!m_bGridLines)
        return;
    painter->save();
    painter->setPen(option.palette.color(QPalette::Midlight));
    // Each cell draws only its right and bottom edges, so neighbours do not double a line.
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->restore();
}

QSize CRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return QStyledItemDelegate::sizeHint(option, index) + QSize(0, 2);
}
