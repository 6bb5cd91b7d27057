/*
 * Shows one page of a stack at a time and switches between pages through a column of checkable
 * buttons. A click on another button and a call from outside both end in setActiveCategory, which
 * moves the stack, the checked button and the caption together before it emits the change. A
 * category's index is its position in m_Categories; entries are only appended, so it stays valid.
 * Texts are kept as identifiers and looked up again by relabel.
 */
#include "ui/frame/navigationpane.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/app/uitext.h"

namespace {

// To a screen reader the category buttons are the pane's page tabs, the one in front selected,
// not check boxes that happen to exclude each other.
class CCategoryAccessible : public QAccessibleWidget {
public:
    explicit CCategoryAccessible(QWidget* button) : QAccessibleWidget(button, QAccessible::PageTab) {}

    QString text(QAccessible::Text t) const override
    {
        // The ampersand only marks the keyboard mnemonic and would otherwise become part of the
        // spoken name.
        if (t == QAccessible::Name)
            return button()->text().remove(QLatin1Char('&'));
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = false;
        s.checked = false;
        s.selectable = true;
        s.selected = button()->isChecked();
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        // Going through click() raises the same clicked signal as the mouse, so the pane switches
        // by the same path.
        if (action == pressAction())
            button()->click();
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

QAccessibleInterface* categoryButtonAccessible(const QString&, QObject* object)
{
    // The property picks out this pane's buttons; for other objects null lets Qt go on to its
    // other factories.
    if (object && object->isWidgetType() && object->property("veloraCategoryButton").toBool())
        return new CCategoryAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

CNavigationPane::CNavigationPane(QWidget* parent)
    : QWidget(parent), m_pCaption(new QLabel(this)), m_pStack(new QStackedWidget(this)),
      m_pButtons(new QWidget(this))
{
    QFont captionFont = m_pCaption->font();
    captionFont.setBold(true);
    captionFont.setPointSizeF(captionFont.pointSizeF() * 1.3);
    m_pCaption->setFont(captionFont);
    m_pCaption->setMargin(4);
    m_pCaption->setAutoFillBackground(true);
    m_pCaption->setBackgroundRole(QPalette::Mid);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_pCaption);
    layout->addWidget(m_pStack, 1);
    auto* buttons = new QVBoxLayout(m_pButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(1);
    layout->addWidget(m_pButtons);
    // The static initialiser runs once per process, so further panes do not install the factory
    // again.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(categoryButtonAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
}

int CNavigationPane::addCategory(QWidget* page, unsigned captionId, unsigned tipId)
{
    // Taken before the entry is appended, so it is the new entry's own position; the click handler
    // captures it.
    const int index = count();
    auto* button = new QToolButton(m_pButtons);
    button->setCheckable(true);
    button->setProperty("veloraCategoryButton", true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setMinimumHeight(28);
    m_pButtons->layout()->addWidget(button);
    // No button group: a group lets Tab reach only its checked button, and the planner tabs from
    // pane to pane. setActiveCategory keeps one button checked.
    connect(button, &QToolButton::clicked, this, [this, index] {
        // Qt has already toggled the button when clicked arrives, so a click on the active one has
        // just unchecked it; it is checked again and no change is emitted.
        if (index == m_nActive)
            m_Categories.at(index).button->setChecked(true);
        else
            setActiveCategory(index);
    });
    m_pStack->addWidget(page);
    m_Categories.push_back({page, button, captionId, tipId});
    relabel();
    // The first category added becomes active at once, so activeCategoryChanged is emitted before
    // addCategory has returned its index.
    if (m_nActive < 0)
        setActiveCategory(index);
    return index;
}

QWidget* CNavigationPane::page(int index) const
{
    return index >= 0 && index < count() ? m_Categories.at(index).page : nullptr;
}

int CNavigationPane::indexOf(const QWidget* page) const
{
    for (int i = 0; i < count(); ++i)
        if (m_Categories.at(i).page == page)
            return i;
    return -1;
}

void CNavigationPane::setActiveCategory(int index, bool force)
{
    if (index < 0 || index >= count() || (index == m_nActive && !force))
        return;
    // Set before the signal goes out, so that receivers asking activeCategory() already get the
    // new index. Whether the category's button is hidden is not checked here.
    m_nActive = index;
    m_pStack->setCurrentWidget(m_Categories.at(index).page);
    for (int i = 0; i < count(); ++i)
        m_Categories.at(i).button->setChecked(i == index);
    m_pCaption->setText(caption(index));
    emit activeCategoryChanged(index);
}

void CNavigationPane::setCategoryVisible(int index, bool visible)
{
    if (index >= 0 && index < count())
        m_Categories.at(index).button->setVisible(visible);
}

bool CNavigationPane::isCategoryVisible(int index) const
{
    // isHidden() tells only whether the button itself was hidden; isVisible() would also be false
    // while the window is not yet shown.
    return index >= 0 && index < count() && !m_Categories.at(index).button->isHidden();
}

void CNavigationPane::setCaptionId(int index, unsigned captionId)
{
    // Only the identifier is stored; the button shows the new text after the next relabel().
    if (index >= 0 && index < count())
        m_Categories[index].captionId = captionId;
}

QString CNavigationPane::caption(int index) const
{
    return index >= 0 && index < count() ? uiText(m_Categories.at(index).captionId) : QString();
}

void CNavigationPane::relabel()
{
    for (const Category& category : m_Categories) {
        category.button->setText(uiText(category.captionId));
        category.button->setToolTip(uiText(category.tipId));
    }
    if (m_nActive >= 0)
        m_pCaption->setText(caption(m_nActive));
}

void CNavigationPane::setFlatButtons(bool flat)
{
    for (const Category& category : m_Categories)
        category.button->setAutoRaise(flat);
}
