#pragma once
#include <QDialog>
#include <QTimer>

class QLabel;
class QProgressBar;

// The download status of a map page. It is created hidden and shows itself only when a
// load takes five ticks, so quick loads never flash a window.
class CConnStatus : public QDialog {
    Q_OBJECT
public:
    explicit CConnStatus(QWidget* owner);

    // A further navigation: count again, with a faster tick.
    void restart();
    void setStatusText(const QString& text);
    // Browser progress: 0 empties the bar, -1 fills it, else value against maximum.
    void setProgress(int value, int maximum = 100);

signals:
    // The cancel button: the view stops the browser or closes the dialog.
    void cancelled();

private:
    void tick();

    QTimer m_Timer;
    int m_nTicks = 0;
    QLabel* m_pStatus = nullptr;
    QProgressBar* m_pProgress = nullptr;
};
