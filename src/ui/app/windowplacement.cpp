/*
 * Chooses the main window's opening rectangle and whether it starts maximized, from the remembered
 * place or the free screen area.
 */
#include "ui/app/windowplacement.h"

WindowPlacement placeMainWindow(const QRect& available, const QSize& preferred, const QSize& frameMargins,
                                const std::optional<WindowPlacement>& remembered)
{
    if (remembered && available.contains(remembered->rect) && !remembered->rect.isEmpty())
        return *remembered;
    const QSize wanted = preferred + frameMargins;
    const QSize size = wanted.boundedTo(available.size());
    QRect rect(QPoint(), size);
    rect.moveCenter(available.center());
    // A screen smaller than the preferred window gets all of its free area.
    const bool tooSmall = wanted.width() > available.width() || wanted.height() > available.height();
    // One dimension is enough: 1200 × 800 wanted on 1366 × 768 is too tall, so the window opens
    // maximized.
    return {tooSmall ? available : rect, tooSmall || (remembered && remembered->maximized)};
}
