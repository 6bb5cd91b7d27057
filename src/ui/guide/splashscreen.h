#pragma once
#include <QDialog>
#include <QImage>
#include <QTimer>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class CGuidePicture;

// The quick start guide: a start page drawn on coloured bands, then three guide pages per language
// (German, French, and English for every other), stepped through with two arrows. Modeless and without a
// parent, so it never blocks the main window.
class CSplashScreen : public QDialog {
    Q_OBJECT
public:
    // The designed size of the window and of its picture frame.
    static constexpr int kDesignedWidth = 720;
    static constexpr int kDesignedHeight = 540;

    CSplashScreen();

    void showAgain();
    void relabel();

    // Launch: from the start page to the guide pages, for good.
    void launch();
    void next();
    void previous();

    bool guideMode() const { return m_bGuideMode; }
    int stepCounter() const { return m_nStep; }
    int page() const { return m_nStep % 3; }
    bool isClosed() const { return m_bClosed; }
    // 0, 1 or 2: the page indicator that is checked.
    int checkedIndicator() const;
    QString stepText() const;
    double scale() const { return m_fXScale; }
    // The picture of guide page `index` (0 to 2) for the current language.
    const QImage& pageImage(int index) const;
    QCheckBox* dontShowBox() const { return m_pDontShow; }

    // The scale that fits the designed window into 80 % of a screen of this size (1.0 when it
    // fits); the larger screen dimension counts as the width.
    static double scaleFor(int designedWidth, int designedHeight, int screenWidth, int screenHeight);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void layoutControls();
    void scaleToScreen();
    void checkIndicator(int index);
    void showPage(int direction);

    friend class CGuidePicture;
    void describePicture();

    QImage m_PagesDe[3];
    QImage m_PagesFr[3];
    QImage m_PagesOther[3];
    QImage m_Logo;
    QImage m_OldPage;
    CGuidePicture* m_pPicture;
    QPushButton* m_pClose;
    QPushButton* m_pLaunch;
    QCheckBox* m_pDontShow;
    QLabel* m_pLeft;
    QLabel* m_pRight;
    QRadioButton* m_pIndicators[3];
    QLabel* m_pStep;
    QTimer m_Slide;
    int m_nStep = 0;
    int m_nSlide = 0;
    unsigned char m_nDirection = 0;
    bool m_bGuideMode = false;
    bool m_bClosed = false;
    bool m_bCursorInside = false;
    double m_fXScale = 1.0;
    double m_fYScale = 1.0;
};
