#pragma once
#include <QSplitter>

// The split between the maps and the lower tabs. Until the planner moves it, the maps get 80 %
// of the height and the lower tabs 20 %, but never less than the lower tabs need; it is worked
// out again from every new size, so the window's final size decides it and not the moment the
// window first appeared. A height the planner chose is kept across sizes and start-ups.
class CViewSplitter : public QSplitter {
    Q_OBJECT
public:
    explicit CViewSplitter(QWidget* parent = nullptr);

    // The lower pane's height for a splitter of `total` pixels (handle excluded) whose lower
    // pane needs at least `lowerNeed`, with `chosen` the planner's height or 0 for none.
    static int lowerHeight(int total, int lowerNeed, int upperNeed, int chosen);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applySplit();

    int m_nChosenLower = 0;
    bool m_bApplying = false;
};
