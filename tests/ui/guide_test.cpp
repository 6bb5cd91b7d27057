/*
 * Checks the guide window of one running application: how it appears at start, how its pages wrap,
 * how it follows the language, and how its check box and the help command change the stored start
 * setting. The application and its guide live through the whole run, and the slots run in the
 * order they are declared. Each test therefore starts from the page, mode and language that the
 * one before it left. Only the scaling test needs no window, as it calls a static function with
 * given screen sizes.
 */
#include <QCheckBox>
#include <QTest>

#include "ui/appsettings.h"
#include "ui/guidecontroller.h"
#include "ui/splashscreen.h"
#include "ui/veloraapp.h"
#include "uitestenv.h"

class GuideTest : public QObject {
    Q_OBJECT
    CVeloraApp* m_pApp = nullptr;

private slots:
    void initTestCase()
    {
        m_pApp = new CVeloraApp;
        m_pApp->InitInstance(QString(), true);
    }
    void cleanupTestCase() { delete m_pApp; }

    // Relies on being the first test, as guide mode is still off only until launch() is called.
    void shownAtStartWithTheStartPage()
    {
        QTRY_VERIFY(m_pApp->guide()->window());
        CSplashScreen* guide = m_pApp->guide()->window();
        QTRY_VERIFY(guide->isVisible());
        QVERIFY(!guide->guideMode());
        QVERIFY(!guide->dontShowBox()->isChecked());
    }

    // Walks through pages 0, 1, 2 and 0 forwards, then back from 0 to 2, comparing the indicator
    // and the step text on the way.
    void stepsWrapAroundWithTheirIndicators()
    {
        CSplashScreen* guide = m_pApp->guide()->window();
        guide->launch();
        QVERIFY(guide->guideMode());
        QCOMPARE(guide->checkedIndicator(), 0);
        QCOMPARE(guide->stepText(), QStringLiteral("Step 1 of 3"));
        guide->next();
        QCOMPARE(guide->checkedIndicator(), 1);
        QCOMPARE(guide->stepText(), QStringLiteral("Step 2 of 3"));
        guide->next();
        guide->next();
        QCOMPARE(guide->page(), 0);
        QCOMPARE(guide->checkedIndicator(), 0);
        QCOMPARE(guide->stepText(), QStringLiteral("Step 1 of 3"));
        guide->previous();
        QCOMPARE(guide->page(), 2);
        QCOMPARE(guide->checkedIndicator(), 2);
        QCOMPARE(guide->stepText(), QStringLiteral("Step 3 of 3"));
        // Returns to page 0, which the step text in the language test depends on.
        guide->next();
    }

    void pagesFollowTheLanguage()
    {
        CSplashScreen* guide = m_pApp->guide()->window();
        const QImage english = guide->pageImage(1);
        QVERIFY(!english.isNull());
        m_pApp->SetLanguage(QStringLiteral("deu"));
        QVERIFY(guide->pageImage(1) != english);
        // Polled, since the label may be updated only when the event loop runs, whereas the
        // picture above is compared at once.
        QTRY_COMPARE(guide->stepText(), QStringLiteral("Schritt 1 von 3"));
        m_pApp->SetLanguage(QStringLiteral("eng"));
        // An equal picture after the round trip shows that nothing of the German page is kept.
        QCOMPARE(guide->pageImage(1), english);
    }

    void checkBoxAndHelpCommandWriteShowSplash()
    {
        CSplashScreen* guide = m_pApp->guide()->window();
        guide->dontShowBox()->setChecked(true);
        QCOMPARE(CAppSettings().showSplash(), false);
        guide->dontShowBox()->setChecked(false);
        QCOMPARE(CAppSettings().showSplash(), true);
        // Stores false again, so the later true can only be the work of the help command.
        guide->dontShowBox()->setChecked(true);
        const int page = guide->page();
        guide->close();
        QVERIFY(guide->isClosed());
        QVERIFY(!guide->isVisible());
        m_pApp->showGuideFromHelp();
        QCOMPARE(CAppSettings().showSplash(), true);
        QTRY_VERIFY(guide->isVisible());
        // The window was closed, not replaced: pointer and page must both be the same as before.
        QCOMPARE(m_pApp->guide()->window(), guide);
        QVERIFY(guide->guideMode());
        QCOMPARE(guide->page(), page);
    }

    void scaleOnlyForSmallScreens_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<double>("scale");
        QTest::newRow("large screen") << 1920 << 1080 << 1.0;
        QTest::newRow("small screen") << 800 << 600 << 480.0 / 540.0;
        // Width and height change places against the row above, yet the expected factor of about
        // 0.889 is the same.
        QTest::newRow("portrait counts as landscape") << 600 << 800 << 480.0 / 540.0;
    }

    void scaleOnlyForSmallScreens()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(double, scale);
        QCOMPARE(CSplashScreen::scaleFor(CSplashScreen::kDesignedWidth, CSplashScreen::kDesignedHeight, w, h),
                 scale);
    }
};

int main(int argc, char** argv)
{
    // Has to precede the QApplication, which picks up its platform settings from the environment
    // when it is constructed.
    initUiTestEnvironment();
    QApplication app(argc, argv);
    GuideTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "guide_test.moc"
