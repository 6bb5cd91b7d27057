#pragma once
#include <functional>

#include <QAbstractScrollArea>

#include "display/outputentry.h"

// The output pane: a short text about the result on display, kept as localisable entries, one
// page per map tab. The page shown is the one of the active map tab; a text longer than the pane
// scrolls.
class CPreviewPane : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CPreviewPane(QWidget* parent = nullptr);

    // Tells the pane how to learn the active map tab (0 planning map, 1 analysis map).
    void setActiveTabSource(std::function<int()> source) { m_ActiveTab = std::move(source); }

    void clear(std::uint16_t key);
    void addMessage(std::uint16_t key, unsigned id, const std::vector<OutputArg>& args);
    void addText(std::uint16_t key, const std::string& text);
    void addEntries(std::uint16_t key, COutputEntryList entries);
    // Rebuilds the text of the active tab's page in the current language and repaints.
    void render();
    // Language switch: the text is built anew.
    void relabel() { render(); }

    // The same operations for worker threads: queued to the pane's thread, order kept.
    void postClear(std::uint16_t key);
    void postEntries(std::uint16_t key, COutputEntryList entries);
    void postRender();

    QString renderedText() const { return m_strRendered; }
    // The height the rendered text takes at the pane's width.
    int textHeight() const;

    // Room for the longest text the pane shows, the analysis pane's nine lines.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override { return minimumSizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Calls `line` with each wrapped line of the text and its top; returns the total height.
    int layoutText(const std::function<void(const QString&, int)>& line) const;
    void updateScrollRange();

    COutputPages m_Pages;
    QString m_strRendered;
    std::function<int()> m_ActiveTab;
};
