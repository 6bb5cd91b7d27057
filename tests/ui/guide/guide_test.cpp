/*
 * Drives the guide window of one running application: its paging, languages, accessible names,
 * pictures, stored start setting and scaling. The application is started once, and the tests fetch
 * the same window from its guide controller. Qt Test runs the slots in the order they are
 * declared, and page, mode and language carry over from one to the next. The start test must
 * therefore come before anything calls launch(), and a test that changes the language sets it back
 * to English.
 */
#include <QAccessible>
#include <QCheckBox>
#include <QTest>

#include "ui/app/appsettings.h"
#include "ui/frame/veloraapp.h"
#include "ui/guide/guidecontroller.h"
#include "ui/guide/splashscreen.h"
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

    // Must run first, since launch() in the next test switches the guide into guide mode, which is
    // still expected to be off here.
    void shownAtStartWithTheStartPage()
    {
        // QTRY_VERIFY keeps the event loop running while it waits, so the window may appear some
        // time after InitInstance. The pointer is fetched only once it is known not to be null.
        QTRY_VERIFY(m_pApp->guide()->window());
        CSplashScreen* guide = m_pApp->guide()->window();
        QTRY_VERIFY(guide->isVisible());
        QVERIFY(!guide->guideMode());
        QVERIFY(!guide->dontShowBox()->isChecked());
    }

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
        // Starting from page 1, two steps go to page 2 and then wrap to page 0.
        guide->next();
        guide->next();
        QCOMPARE(guide->page(), 0);
        QCOMPARE(guide->checkedIndicator(), 0);
        QCOMPARE(guide->stepText(), QStringLiteral("Step 1 of 3"));
        // Wraps the other way, from page 0 to page 2.
        guide->previous();
        QCOMPARE(guide->page(), 2);
        QCOMPARE(guide->checkedIndicator(), 2);
        QCOMPARE(guide->stepText(), QStringLiteral("Step 3 of 3"));
        // Goes from page 2 back to page 0, because the next test expects the text for step 1 of 3.
        guide->next();
    }

    // Keeps the English picture of page 1 as a reference, checks that the other languages draw
    // different ones, and finally that switching back gives the same picture again.
    void pagesFollowTheLanguage()
    {
        CSplashScreen* guide = m_pApp->guide()->window();
        const QImage english = guide->pageImage(1);
        QVERIFY(!english.isNull());
        m_pApp->SetLanguage(QStringLiteral("deu"));
        // The picture must have changed as soon as SetLanguage returns, while the step text is
        // polled and may follow later from the event loop.
        QVERIFY(guide->pageImage(1) != english);
        QTRY_COMPARE(guide->stepText(), QStringLiteral("Schritt 1 von 3"));
        const QImage german = guide->pageImage(1);
        m_pApp->SetLanguage(QStringLiteral("fra"));
        // Compared with both earlier pictures, so French showing the English or the German page
        // would fail.
        QVERIFY(guide->pageImage(1) != english && guide->pageImage(1) != german);
        QTRY_COMPARE(guide->stepText(), QStringLiteral("Étape 1 sur 3"));
        m_pApp->SetLanguage(QStringLiteral("eng"));
        QCOMPARE(guide->pageImage(1), english);
    }

    // A screen reader finds the arrows as named buttons, and reads the page's title and steps.
    void pagerAndPictureAreNamed()
    {
        CSplashScreen* guide = m_pApp->guide()->window();
        guide->relabel();
        QStringList names;
        for (QWidget* w : guide->findChildren<QWidget*>()) {
            // isVisibleTo asks whether the child would show if the guide did, so the check does
            // not depend on the guide itself being on screen.
            if (!w->isVisibleTo(guide))
                continue;
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(w);
            QVERIFY2(!node->text(QAccessible::Name).trimmed().isEmpty(), w->metaObject()->className());
            // A "<" would mean that markup reaches the screen reader as text.
            QVERIFY(!node->text(QAccessible::Description).contains(QLatin1Char('<')));
            names << node->text(QAccessible::Name);
        }
        QVERIFY(names.contains(QStringLiteral("Previous page"))
                && names.contains(QStringLiteral("Next page")));
        // The title depends on the page that happens to be open, so one of the three is enough.
        QVERIFY(names.contains(QStringLiteral("Place the nodes"))
                || names.contains(QStringLiteral("Simulate")) || names.contains(QStringLiteral("Analyse")));
    }

    // The pages teach the markers the map draws: the round grey node and the round blue
    // aggregation node (the fill colours of the page's icons), and no pin of another colour.
    void pagesShowTheMapMarkers()
    {
        CSplashScreen* guide = m_pApp->guide()->window();
        for (const QString& lang : {QStringLiteral("eng"), QStringLiteral("deu")}) {
            m_pApp->SetLanguage(lang);
            for (int page = 0; page < 3; ++page) {
                const QImage image = guide->pageImage(page).convertToFormat(QImage::Format_RGB32);
                int grey = 0, blue = 0, pin = 0;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x) {
                        // The mask drops the top byte, so a pixel 0xFFD9D9D9 becomes 0xD9D9D9 and
                        // can be compared with a plain colour.
                        const QRgb c = image.pixel(x, y) & 0xFFFFFF;
                        // The comparison yields 0 or 1, so each sum counts the pixels of exactly
                        // that colour. Blended pixels at a marker's edge are not counted.
                        grey += c == 0xD9D9D9;
                        blue += c == 0x7FB2E5;
                        pin += c == 0x2A6FDB;
                    }
                // Grey and blue need only exceed a lower bound, but a single pixel of the pin
                // colour fails the page.
                QVERIFY2(grey > 500 && blue > 100 && pin == 0,
                         qPrintable(QStringLiteral("%1 page %2: %3 grey, %4 blue, %5 pin pixels")
                                        .arg(lang)
                                        .arg(page)
                                        .arg(grey)
                                        .arg(blue)
                                        .arg(pin)));
            }
        }
        m_pApp->SetLanguage(QStringLiteral("eng"));
    }

    void checkBoxAndHelpCommandWriteShowSplash()
    {
        CSplashScreen* guide = m_pApp->guide()->window();
        // The box is the inverse of the setting: checked stores false. A new CAppSettings is made
        // for each check, so the value is read back and not remembered by the test.
        guide->dontShowBox()->setChecked(true);
        QCOMPARE(CAppSettings().showSplash(), false);
        guide->dontShowBox()->setChecked(false);
        QCOMPARE(CAppSettings().showSplash(), true);
        // Leaves the setting at false, so that the true expected after the help command must come
        // from showGuideFromHelp.
        guide->dontShowBox()->setChecked(true);
        const int page = guide->page();
        guide->close();
        QVERIFY(guide->isClosed());
        QVERIFY(!guide->isVisible());
        m_pApp->showGuideFromHelp();
        QCOMPARE(CAppSettings().showSplash(), true);
        QTRY_VERIFY(guide->isVisible());
        // Reopening must bring back the same window object on the page it was closed on, not build
        // a new guide.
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
        // Swapping the sides of the 800 by 600 screen must give the same factor, 480/540 or about
        // 0.889. The large screen stays at 1.0, so the guide is not enlarged there.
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
    // Comes before QApplication is constructed, because Qt reads its platform settings from the
    // environment at that moment.
    initUiTestEnvironment();
    QApplication app(argc, argv);
    GuideTest test;
    // qExec returns the number of failed tests, which becomes the exit code, so 0 means success.
    return QTest::qExec(&test, argc, argv);
}

#include "guide_test.moc"
