#pragma once
#include <atomic>

#include <QWidget>

class CWarningTitle;
class QPushButton;
class QTextBrowser;

// The robustness warning pane: explains why the layout is not robust, offers the background text
// once behind a link, and hands the planner's decision to the waiting run.
class CWarningBar : public QWidget {
    Q_OBJECT
public:
    explicit CWarningBar(QWidget* parent = nullptr);

    // Texts of the current language; the short text again with a live link.
    void relabel();
    // 1 after "Perform nevertheless", 0 after "Back to planning". Read by the run's thread
    // after it was woken.
    int continueAnswer() const { return m_nContinue.load(); }
    bool isLinkLive() const { return m_bLinkLive; }
    QString plainText() const;
    CWarningTitle* title() const { return m_pTitle; }

public slots:
    void performNevertheless() { answer(1); }
    void backToPlanning() { answer(0); }
    // The link to the background text was clicked; works once per showing.
    void openBackground();

signals:
    // Emitted after the continue answer was written; the receiver wakes the run.
    void answered(int continueAnswer);

private:
    void answer(int value);
    void showText(const QString& first, const QString& rest, bool rest_is_link);

    std::atomic<int> m_nContinue{0};
    bool m_bLinkLive = true;
    CWarningTitle* m_pTitle;
    QTextBrowser* m_pText;
    QPushButton* m_pBack;
    QPushButton* m_pGo;
};
