/*
 * Keeps each page's caption and tooltip as string identifiers keyed by the page widget, so relabel
 * can read the texts anew after a language switch. Accessible names are derived from the tab
 * captions with the mnemonic ampersand removed.
 */
#include "ui/frame/tabview.h"

#include "ui/app/uitext.h"

CTabView::CTabView(QWidget* parent) : QTabWidget(parent)
{
    setDocumentMode(true);
    // A screen reader names the view by the page in front, as its tab bar does.
    connect(this, &QTabWidget::currentChanged, this,
            [this](int index) { setAccessibleName(tabText(index).remove(QLatin1Char('&'))); });
}

int CTabView::addLabelledTab(QWidget* page, unsigned captionId, unsigned tipId)
{
    m_Labels.insert(page, {captionId, tipId});
    const int index = addTab(page, uiText(captionId));
    if (tipId != 0)
        setTabToolTip(index, uiText(tipId).trimmed());
    return index;
}

void CTabView::relabel()
{
    for (int i = 0; i < count(); ++i) {
        const auto it = m_Labels.constFind(widget(i));
        // Pages added without addLabelledTab have no entry and keep the caption they have.
        if (it == m_Labels.constEnd())
            continue;
        setTabText(i, uiText(it->captionId));
        // A screen reader names the page as its tab does.
        widget(i)->setAccessibleName(tabText(i).remove(QLatin1Char('&')));
        if (it->tipId != 0)
            setTabToolTip(i, uiText(it->tipId).trimmed());
    }
    // currentChanged stays silent when only a caption changes, so the view's own name is renewed
    // here.
    setAccessibleName(tabText(currentIndex()).remove(QLatin1Char('&')));
}

void CTabView::setCaptionId(QWidget* page, unsigned captionId)
{
    const auto it = m_Labels.find(page);
    const int index = indexOf(page);
    // A page without stored labels, or one that is no longer a tab (index -1), is left alone.
    if (it == m_Labels.end() || index < 0)
        return;
    it->captionId = captionId;
    setTabText(index, uiText(captionId));
    page->setAccessibleName(tabText(index).remove(QLatin1Char('&')));
    if (index == currentIndex())
        setAccessibleName(page->accessibleName());
}
