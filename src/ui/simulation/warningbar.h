#pragma once
#include <atomic>

#include <QWidget>

#include "display/outputentry.h"

class CWarningTitle;
class QListWidget;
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
    // What the check found (the cut, what robust means, the weak nodes), shown after the short
    // text in the current language.
    void setExplanation(COutputEntryList explanation) { m_Explanation = std::move(explanation); }
    // 1 after "Perform nevertheless", 0 after "Back to planning". Read by the run's thread
    // after it was woken.
    int continueAnswer() const { return m_nContinue.load(); }
    bool isLinkLive() const { return m_bLinkLive; }
    QString plainText() const;
    CWarningTitle* title() const { return m_pTitle; }

    // The suggested changes, one line each (empty: none asked for yet); Apply is offered when
    // there is something to apply.
    void showSuggestions(const QStringList& lines, bool applicable);
    QStringList suggestionLines() const;
    QPushButton* suggestButton() const { return m_pSuggest; }
    QPushButton* kindsButton() const { return m_pKinds; }
    QPushButton* applyButton() const { return m_pApply; }

public slots:
    void performNevertheless() { answer(1); }
    void backToPlanning() { answer(0); }
    // The link to the background text was clicked; works once per showing.
    void openBackground();

signals:
    // Emitted after the continue answer was written; the receiver wakes the run.
    void answered(int continueAnswer);
    // "Suggest changes", "Changes allowed..." and "Apply" were pressed.
    void suggestRequested();
    void kindsRequested();
    void applyRequested();

private:
    void answer(int value);
    void showText(const QString& first, const QString& rest, bool rest_is_link);

    std::atomic<int> m_nContinue{0};
    COutputEntryList m_Explanation;
    bool m_bLinkLive = true;
    CWarningTitle* m_pTitle;
    QTextBrowser* m_pText;
    QPushButton* m_pSuggest;
    QPushButton* m_pKinds;
    QListWidget* m_pSuggestions;
    QPushButton* m_pApply;
    QPushButton* m_pBack;
    QPushButton* m_pGo;
};
