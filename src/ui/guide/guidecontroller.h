#pragma once
#include <QObject>
#include <QPointer>

class CSplashScreen;

// Owner of the quick start guide window. The rest of the program reaches the guide only through
// the three posted requests, so the guide never blocks the main window and the main window never
// touches the guide's widgets directly.
class CGuideController : public QObject {
    Q_OBJECT
public:
    // With `show` set the window is created and shown as soon as the event loop runs.
    explicit CGuideController(bool show);
    ~CGuideController() override;

    void postShow();
    void postClose();
    void postRelabel();

    CSplashScreen* window() const;

private:
    void show();
    void closeWindow();
    void relabel();

    QPointer<CSplashScreen> m_pWindow;
};
