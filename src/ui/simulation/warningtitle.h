#pragma once
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

// The title of the warning pane: the word "Warning" centred on the button face in dark red,
// in bold Tahoma whose height swings between 40 and 60 pixels while the warning waits.
class CWarningTitle : public QWidget {
    Q_OBJECT
public:
    explicit CWarningTitle(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_strText; }
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return m_Timer.isActive(); }
    int characterHeight() const { return m_nHeight; }
    // The font of the current swing, narrowed where the word is wider than the title.
    QFont shownFont() const;

    // Height after `ms` milliseconds: 40 at the start, rising first, 60 after one second,
    // back to 40 after two.
    static int heightAt(qint64 ms);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_strText;
    QTimer m_Timer;
    QElapsedTimer m_Clock;
    int m_nHeight = 40;
};
