/*
 * Works out the heights of two stacked panes anew on each resize and remembers a height only when
 * the user drags the handle.
 */
#include "ui/frame/viewsplitter.h"

#include <QResizeEvent>

#include "ui/app/appsettings.h"

CViewSplitter::CViewSplitter(QWidget* parent) : QSplitter(Qt::Vertical, parent)
{
    setObjectName(QStringLiteral("viewSplitter"));
    setChildrenCollapsible(false);
    m_nChosenLower = CAppSettings().lowerTabsHeight();
    connect(this, &QSplitter::splitterMoved, this, [this] {
        if (m_bApplying || count() < 2)
            return;
        m_nChosenLower = sizes().at(1);
        CAppSettings().setLowerTabsHeight(m_nChosenLower);
    });
}

int CViewSplitter::lowerHeight(int total, int lowerNeed, int upperNeed, int chosen)
{
    // With total 500, needs of 150 below and 300 above and no choice, wanted is 100 and the result
    // 150. With total 400 the upper need leaves only 100, and the outer maximum restores 150.
    const int wanted = chosen > 0 ? chosen : total * 20 / 100;
    // The lower tabs' need wins over the maps' when the window is too small for both.
    return qMax(qMin(qMax(wanted, lowerNeed), total - upperNeed), qMin(lowerNeed, total));
}

void CViewSplitter::resizeEvent(QResizeEvent* event)
{
    QSplitter::resizeEvent(event);
    applySplit();
}

void CViewSplitter::applySplit()
{
    if (count() < 2)
        return;
    const int total = height() - handleWidth();
    if (total <= 0)
        return;
    const int lower = lowerHeight(total, widget(1)->minimumSizeHint().height(),
                                  widget(0)->minimumSizeHint().height(), m_nChosenLower);
    // While the flag is set the splitterMoved handler returns early, so a computed height is never
    // stored as the user's choice.
    m_bApplying = true;
    setSizes({total - lower, lower});
    m_bApplying = false;
}
