#pragma once
#include <QStyledItemDelegate>

// Item painting of the program's lists and trees: rows two pixels higher than the style's, so
// that the next row never covers the underscores of node names, and optionally grid lines
// between the cells as the report lists draw them. Drawn over the style's own item painting, so
// the current row keeps the style's highlight and its text.
class CRowDelegate : public QStyledItemDelegate {
public:
    CRowDelegate(QObject* parent, bool gridLines) : QStyledItemDelegate(parent), m_bGridLines(gridLines) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    bool m_bGridLines;
};
