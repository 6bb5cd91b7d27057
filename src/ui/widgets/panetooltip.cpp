#include "ui/widgets/panetooltip.h"

#include <QFontMetrics>
#include <QToolTip>
#include <QWidget>

namespace {
constexpr int kToolTipMilliseconds = 20000;
constexpr int kToolTipWidth = 300;
} // namespace

void setPaneToolTip(QWidget* widget, const QString& text)
{
    widget->setToolTipDuration(kToolTipMilliseconds);
    // A screen reader reads the text itself, not the markup that lays the tooltip out.
    widget->setAccessibleDescription(text);
    const QString html = text.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
    // Rich text lets the tooltip wrap; the table fixes the width once a line is wider.
    const int widest = QFontMetrics(QToolTip::font()).horizontalAdvance(text);
    if (widest > kToolTipWidth)
        widget->setToolTip(
            QStringLiteral("<table width=\"%1\"><tr><td>%2</td></tr></table>").arg(kToolTipWidth).arg(html));
    else
        widget->setToolTip(QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(html));
}
