#pragma once
#include <QList>
#include <QWidget>

class QLabel;
class QStackedWidget;
class QToolButton;

// The navigation pane: a caption, the active category's page, and one button per category
// below it. Categories can be hidden; a hidden category keeps its place and index.
class CNavigationPane : public QWidget {
    Q_OBJECT
public:
    explicit CNavigationPane(QWidget* parent = nullptr);

    // Adds a category page; captions and tooltips are string identifiers of the current language.
    int addCategory(QWidget* page, unsigned captionId, unsigned tipId);
    int count() const { return static_cast<int>(m_Categories.size()); }
    QWidget* page(int index) const;
    int indexOf(const QWidget* page) const;

    int activeCategory() const { return m_nActive; }
    // Makes a category the active one; emits activeCategoryChanged when it changes (or `force`).
    void setActiveCategory(int index, bool force = false);
    void setCategoryVisible(int index, bool visible);
    bool isCategoryVisible(int index) const;
    void setCaptionId(int index, unsigned captionId);

    // Flat category buttons (the 2003-style pane) or raised ones.
    void setFlatButtons(bool flat);

    // Captions and tooltips anew in the current language.
    void relabel();
    QString caption(int index) const;

signals:
    void activeCategoryChanged(int index);

private:
    struct Category {
        QWidget* page;
        QToolButton* button;
        unsigned captionId;
        unsigned tipId;
    };
    QList<Category> m_Categories;
    QLabel* m_pCaption;
    QStackedWidget* m_pStack;
    QWidget* m_pButtons;
    int m_nActive = -1;
};
