/*
 * Exercises the main window as a whole: start-up, placement, shortcuts, accessibility, category
 * changes, languages, the robustness warning and closing. One application with one frame serves
 * all slots in their declared order, so language, document, results and visibility carry over
 * between them. Simulated runs are small functions handed to the run controller; they work on a
 * thread of their own and meet the test through the session and through atomics. The test stays on
 * the GUI thread and waits with QTRY macros, which keep the event loop going so that signals and
 * page loads can arrive.
 */
#include <atomic>
#include <functional>

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "engine/robustness.h"
#include "engine/run/runnotifier.h"
#include "engine/run/runsession.h"
#include "map/mapview.h"
#include "model/veloradoc.h"
#include "strings/stringids.h"
#include "ui/analysis/resultsbar.h"
#include "ui/app/appsettings.h"
#include "ui/app/uitext.h"
#include "ui/app/windowplacement.h"
#include "ui/configuration/networksbar.h"
#include "ui/configuration/networkstree.h"
#include "ui/frame/lookdialog.h"
#include "ui/frame/mainframe.h"
#include "ui/frame/navigationpane.h"
#include "ui/frame/tabview.h"
#include "ui/frame/veloraapp.h"
#include "ui/metadata/gridview.h"
#include "ui/metadata/metadataview.h"
#include "ui/simulation/runcontroller.h"
#include "ui/simulation/simulationbar.h"
#include "ui/simulation/warningbar.h"
#include "ui/simulation/warningtitle.h"
#include "ui/widgets/previewpane.h"
#include "uitestenv.h"

using Category = CMainFrame::Category;

// Slots that change shared state put it back for those that follow: English texts, a cleared
// modified flag, an idle run controller and a visible window. The class has no init() slot, so a
// slot that counts shown texts clears them itself.
class MainFrameTest : public QObject {
    Q_OBJECT
    CVeloraApp* m_pApp = nullptr;
    CMainFrame* frame() const { return m_pApp->mainFrame(); }

    // A run body that shows the warning and waits for the planner like the robustness check; its
    // good links mark nodes 1 and 3 as aggregation nodes and node 2 as weak.
    static void warningRun(CRunNotifier& notifier, CRunSession& session, std::atomic<int>& answer)
    {
        // Marks the session as running until the function is left, on whichever path.
        const CRunFlagScope running(session);
        RobustnessWarning warning{{}, std::make_shared<DrawLinksRequest>(), {9.0f, 48.0f, 0.5f, 0.25f}};
        warning.goodLinks->aggregationNodes = {1, 3};
        warning.goodLinks->hazardNodes = {2};
        // Has to come before the warning is sent. The GUI thread may answer as soon as it receives
        // the warning, and the session must already expect that answer.
        session.expectWarningAnswer();
        notifier.robustnessWarning(warning);
        // Blocks the run's thread until a button of the warning pane, or the closing of the
        // window, supplies the answer.
        const bool goOn = session.waitForWarningAnswer();
        // Callers start with -1 for "not answered yet"; 1 means go on and 0 means back to
        // planning. It is atomic because this thread writes it while the test thread polls it. The
        // caller's variable must live until the run controller is no longer busy.
        answer.store(goOn ? 1 : 0);
        notifier.warningAnswered(goOn);
    }

    // What the planning map is told, in order.
    struct MapLog {
        // One word per signal: "links", "clear", "busy" or "idle".
        std::vector<std::string> order;
        std::vector<DrawLinksRequestPtr> requests;
        // Filled together with requests, so the same index belongs to the same signal; empty when
        // the request came without bounds.
        std::vector<std::optional<linkBounds>> bounds;
        std::vector<QMetaObject::Connection> connections;
        // The lambdas capture the address of this object, so it has to stay where it was
        // constructed and must not be copied.
        explicit MapLog(CMainFrame* f)
        {
            connections = {
                connect(f, &CMainFrame::planningMapShowLinks, f,
                        [this](DrawLinksRequestPtr request, std::optional<linkBounds> b) {
                            order.push_back("links");
                            requests.push_back(std::move(request));
                            bounds.push_back(b);
                        }),
                connect(f, &CMainFrame::planningMapClearLinks, f, [this] { order.push_back("clear"); }),
                connect(f, &CMainFrame::planningMapBusy, f,
                        [this](bool busy) { order.push_back(busy ? "busy" : "idle"); }),
            };
        }
        // The connections have the frame as context, and the frame outlives the log. Without this,
        // a later signal would write into a destroyed object.
        ~MapLog()
        {
            for (const auto& connection : connections)
                QObject::disconnect(connection);
        }
    };

    bool onlyWarningVisible() const
    {
        CNavigationPane* nav = frame()->navigationPane();
        // Negative when the window has no warning category. No index matches then, and the last
        // line returns false even if every pane is hidden.
        const int warning = frame()->categoryIndex(Category::Warning);
        for (int i = 0; i < nav->count(); ++i)
            if (nav->isCategoryVisible(i) != (i == warning))
                return false;
        return warning >= 0;
    }

    // What a screen reader misses in `pane`: a focusable widget without a name, a name twice, markup
    // in a description.
    QStringList accessibilityFaults(QWidget* pane, const QString& paneName) const
    {
        QStringList faults;
        // Matches a tag such as <b> or </p>. A plain comparison such as "3 < 5" does not match,
        // since a letter has to follow the bracket.
        const QRegularExpression markup(QStringLiteral("<\\s*/?\\s*[a-zA-Z][^>]*>"));
        // A std::function, because the lambda calls itself by name. The map of names is passed by
        // reference through the whole recursion, so a name is counted across the pane and not per
        // branch.
        std::function<void(QAccessibleInterface*, QMap<QString, int>&, const QString&)> walk =
            [&](QAccessibleInterface* node, QMap<QString, int>& names, const QString& where) {
                // An invisible node ends the walk for everything below it, so a pane must be in
                // front before it is examined.
                if (!node || node->state().invisible)
                    return;
                const QString name = node->text(QAccessible::Name).trimmed();
                const auto* widget = qobject_cast<const QWidget*>(node->object());
                // Only nodes backed by a widget need a name here; others, such as table cells, are
                // still searched for markup and children. Visibility is asked relative to the
                // frame, so it does not depend on the window itself being on screen.
                if (node->state().focusable && widget && widget->isVisibleTo(frame())) {
                    const QString what = where + QLatin1Char('/') + widget->metaObject()->className()
                                         + QLatin1Char(' ') + widget->objectName();
                    // The counter starts at zero for a new name and reports only when it reaches
                    // two, so a name used three times gives one fault and not two.
                    if (name.isEmpty())
                        faults << what + QStringLiteral(": no name");
                    else if (++names[name] == 2)
                        faults << what + QStringLiteral(": name \"") + name + QStringLiteral("\" twice");
                }
                if (markup.match(node->text(QAccessible::Description)).hasMatch())
                    faults << where + QStringLiteral(": markup in ") + node->text(QAccessible::Description);
                for (int i = 0; i < node->childCount(); ++i)
                    walk(node->child(i), names, where);
            };
        QMap<QString, int> names;
        walk(QAccessible::queryAccessibleInterface(pane), names, paneName);
        return faults;
    }

private slots:
    void initTestCase()
    {
        // Stored before the application is created, because the language is chosen at start.
        // settingsDefaultsAndLanguageRule() checks what becomes of it.
        CAppSettings().setLang(QStringLiteral("hun"));
        m_pApp = new CVeloraApp;
        m_pApp->InitInstance(QString(), false);
        // Pages for the categories and map tabs that the window does not hold yet.
        const std::tuple<Category, unsigned, unsigned> categories[] = {
            {Category::Configuration, IDS_NETWORKBARTITLE, IDS_NETWORKBARTIP},
            {Category::Simulation, IDS_SIMULATIONBARTITLE, IDS_SIMULATIONBARTIP},
            {Category::Analysis, IDS_RESULTSBARTITLE, IDS_RESULTSBARTIP}};
        // Only categories that are missing get an empty page, so panes the window already has are
        // left alone.
        for (const auto& [category, caption, tip] : categories)
            if (frame()->categoryIndex(category) < 0)
                frame()->addCategoryPane(new QWidget, category, caption, tip);
        // Later slots expect the planning map at tab 0 and the analysis map at tab 1.
        while (frame()->topView()->count() < 2)
            frame()->topView()->addLabelledTab(new QWidget, IDS_RESULTSBARTITLE);
        // The planning page loads from the program's resources.
        QTRY_VERIFY_WITH_TIMEOUT(frame()->mapPageLoaded(), 20000);
    }

    void cleanupTestCase() { delete m_pApp; }

    void settingsDefaultsAndLanguageRule()
    {
        // "hun" was stored: the database has no texts for it, so the program runs in English.
        QCOMPARE(m_pApp->lang(), QStringLiteral("eng"));
        // A new settings object reads "eng" as well, so the fallback has replaced the stored "hun"
        // and is not merely held by the application. The other values are defaults, which is why
        // this slot comes before lookSettingsAreAppliedAndWrittenBack() stores its own.
        CAppSettings settings;
        QCOMPARE(settings.lang(), QStringLiteral("eng"));
        QCOMPARE(settings.showSplash(), true);
        QCOMPARE(settings.appLook(), 2);
        QCOMPARE(settings.style2007(), 1);
        QCOMPARE(settings.outlookBar2003(), 1);
        QVERIFY(settings.installPath().endsWith(QStringLiteral("share/velora-studio")));
        QVERIFY(QFileInfo::exists(QDir(m_pApp->appDataFolder()).filePath(QStringLiteral("VeloraLog.txt"))));
        QVERIFY(m_pApp->appDataFolder().endsWith(QStringLiteral("Norvane AG/Velora")));
    }

    void windowFitsTheScreen_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("remembered"); // null: none stored
        QTest::addColumn<QRect>("expected");
        QTest::addColumn<bool>("maximized");
        // Added to the preferred 1280 x 860 this makes 1288 x 898. On the wide screen the window
        // is centred at (1920 - 1288) / 2 = 316 and (1050 - 898) / 2 = 76. On the laptop 898
        // exceeds the free height of 740, so the window fills the area and is maximized.
        const QSize margins(8, 38);
        const QRect laptop(0, 0, 1366, 740); // a panel takes the bottom 28 pixels
        const QRect wide(0, 0, 1920, 1050);
        QTest::newRow("first start on a laptop fills the free area") << laptop << QRect() << laptop << true;
        QTest::newRow("first start on a wide screen is centred")
            << wide << QRect() << QRect(QPoint(316, 76), QSize(1280, 860) + margins) << false;
        QTest::newRow("small screen") << QRect(0, 0, 1024, 700) << QRect() << QRect(0, 0, 1024, 700) << true;
        QTest::newRow("remembered place that fits is kept")
            << wide << QRect(100, 50, 900, 700) << QRect(100, 50, 900, 700) << false;
        QTest::newRow("remembered place from a larger screen is not")
            << laptop << QRect(200, 100, 1288, 898) << laptop << true;
    }

    void windowFitsTheScreen()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, remembered);
        // Stays empty for a null rectangle, which stands for a first start.
        std::optional<WindowPlacement> stored;
        if (!remembered.isNull())
            stored = WindowPlacement{remembered, false};
        // The stored placement is never marked as maximized, so a true result is the decision of
        // placeMainWindow and not a remembered state.
        const WindowPlacement place =
            placeMainWindow(available, CMainFrame::kPreferredSize, QSize(8, 38), stored);
        QTEST(place.rect, "expected");
        QTEST(place.maximized, "maximized");
        // The smallest screen must be able to hold the whole window.
        const QSize least = frame()->minimumSizeHint();
        // The size hint does not include the window frame, so the margins are taken off first:
        // 1016 x 662 has to be enough.
        QVERIFY2(least.width() <= 1024 - 8 && least.height() <= 700 - 38,
                 qPrintable(QStringLiteral("%1 x %2").arg(least.width()).arg(least.height())));
    }

    void shortcutsOfADesktopTool()
    {
        const std::pair<const char*, const char*> keys[] = {{"FILE_SAVE_AS", "Ctrl+Shift+S"},
                                                            {"FILE_EXIT", "Ctrl+Q"},
                                                            {"HELP_DOC", "F1"},
                                                            {"IDS_START_SIMULATION", "F9"},
                                                            {"IDS_NETWORKBARTITLE", "Ctrl+1"},
                                                            {"IDS_SIMULATIONBARTITLE", "Ctrl+2"},
                                                            {"IDS_RESULTSBARTITLE", "Ctrl+3"}};
        // Asks whether the key is among the shortcuts, because an action may have several:
        // starting the simulation answers to F9 and to Ctrl+R.
        for (const auto& [name, key] : keys)
            QVERIFY2(frame()->action(name)->shortcuts().contains(QKeySequence(QLatin1String(key))), name);
        QVERIFY(frame()
                    ->action("IDS_START_SIMULATION")
                    ->shortcuts()
                    .contains(QKeySequence(QStringLiteral("Ctrl+R"))));
        frame()->action("IDS_SIMULATIONBARTITLE")->trigger();
        QCOMPARE(frame()->activeCategory(), Category::Simulation);
        // Besides checking Ctrl+1's command, this brings the configuration pane back to the front
        // for the slots that follow.
        frame()->action("IDS_NETWORKBARTITLE")->trigger();
        QCOMPARE(frame()->activeCategory(), Category::Configuration);
        // The Language menu has its mnemonic and offers every language of the texts.
        QVERIFY(frame()->findChild<QMenu*>(QStringLiteral("LANGUAGE"))->title().contains(QLatin1Char('&')));
        QCOMPARE(frame()->action("FRANCAIS")->text(), QStringLiteral("French"));
        // Tab leaves every table and list; the arrows move within them.
        for (QAbstractItemView* view : frame()->findChildren<QAbstractItemView*>())
            if (view->isVisibleTo(frame()) || view->objectName() == QLatin1String("contacts"))
                QVERIFY2(!view->tabKeyNavigation(), qPrintable(view->objectName()));
        // A manual that is not installed is said, not silently skipped.
        prompts::clearShownTexts();
        frame()->action("HELP_DOC")->trigger();
        QCOMPARE(prompts::shownTexts().size(), 1);
        QVERIFY(prompts::shownTexts().first().contains(QStringLiteral("SB_Velora-Studio_EN002.pdf")));
    }

    // What a screen reader finds: every focusable widget named, no name twice in one pane, no
    // markup in a description, no category exposed as a check box.
    void screenReaderFindsEveryControlByName()
    {
        // Faults are collected and printed together at the end, so one run names all of them and
        // does not stop at the first.
        QStringList faults;
        const std::pair<Category, QWidget*> panes[] = {{Category::Configuration, frame()->networksBar()},
                                                       {Category::Simulation, frame()->simulationBar()},
                                                       {Category::Analysis, frame()->resultsBar()}};
        for (const auto& [category, pane] : panes) {
            // The pane has to be in front, since the walk skips whatever is invisible. The pages
            // of the bottom view are made current one by one for the same reason.
            frame()->activateCategory(category);
            faults << accessibilityFaults(pane, pane->objectName());
        }
        for (QWidget* view :
             {static_cast<QWidget*>(frame()->outputPane()), static_cast<QWidget*>(frame()->gridView()),
              static_cast<QWidget*>(frame()->metaDataView())}) {
            frame()->bottomView()->setCurrentWidget(view);
            faults << accessibilityFaults(view, view->metaObject()->className());
        }
        frame()->activateCategory(Category::Configuration);
        // A list entry shown blank still has a name to be read out.
        const auto* buildingTypes =
            frame()->networksBar()->findChild<QComboBox*>(QStringLiteral("buildingType"));
        // An entry without visible text passes only if it carries a text under AccessibleTextRole.
        for (int i = 0; i < buildingTypes->count(); ++i)
            if (buildingTypes->itemText(i).isEmpty()
                && buildingTypes->itemData(i, Qt::AccessibleTextRole).toString().isEmpty())
                faults << QStringLiteral("building type entry %1 has no name").arg(i);
        for (QToolButton* category : frame()->navigationPane()->findChildren<QToolButton*>()) {
            // The role is checked as well as the name: a category must be announced as a page tab
            // and not as the button it is built from.
            QAccessibleInterface* tab = QAccessible::queryAccessibleInterface(category);
            if (tab->role() != QAccessible::PageTab || tab->text(QAccessible::Name).isEmpty())
                faults << QStringLiteral("category ") + category->text()
                              + QStringLiteral(" is no named page tab");
        }
        for (const QString& fault : faults)
            qWarning("%s", qPrintable(fault));
        QCOMPARE(faults.size(), 0);
    }

    // Tab runs through every part of a pane's window and comes back: from each pane's first
    // control it reaches every control of the pane and the pane buttons, and neither a table nor
    // the map page keeps it.
    void tabReachesEveryPartOfThePane()
    {
        frame()->show();
        // Key presses go to the focus widget of the application, and there is none unless the
        // window is active.
        frame()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame()));
        // A widget with a focus proxy is left out because the proxy receives the focus in its
        // place and would be the one seen.
        const auto takesTab = [&](QWidget* w) {
            return (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(frame()) && w->isEnabled()
                   && !w->focusProxy();
        };
        // Presses Tab until the focus is back at the start and returns the widgets passed on the
        // way. A trailing nullptr means it never came back. If the focus is lost altogether the
        // list just ends early, and the check for wanted widgets reports what is missing.
        const auto round = [&](QWidget* start) {
            start->setFocus(Qt::TabFocusReason);
            QList<QWidget*> seen{start};
            // The limit has to stay above the number of Tab stops in the window; with more than
            // that, a complete round would be reported as a trap.
            for (int i = 0; i < 80; ++i) {
                // The key goes to whichever widget has the focus now, so a widget that swallows
                // Tab keeps it and the round never closes.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                // Lets the event loop run, so that a focus change that is not made within the key
                // press can arrive before the next one.
                QTest::qWait(10);
                QWidget* now = QApplication::focusWidget();
                if (!now || now == start)
                    return seen;
                seen << now;
            }
            return seen << nullptr; // never back
        };
        const QList<QToolButton*> buttons = frame()->navigationPane()->findChildren<QToolButton*>();
        const std::pair<Category, QWidget*> panes[] = {{Category::Configuration, frame()->networksBar()},
                                                       {Category::Simulation, frame()->simulationBar()},
                                                       {Category::Analysis, frame()->resultsBar()}};
        for (const auto& [category, pane] : panes) {
            frame()->activateCategory(category);
            // Every control of the pane that accepts Tab, and the visible category buttons, which
            // lie outside the pane.
            QList<QWidget*> wanted;
            for (QWidget* w : pane->findChildren<QWidget*>())
                if (takesTab(w))
                    wanted << w;
            for (QToolButton* button : buttons)
                if (button->isVisibleTo(frame()))
                    wanted << button;
            QVERIFY(!wanted.isEmpty());
            // The list holds at least one widget here, which the check before makes sure of.
            const QList<QWidget*> seen = round(wanted.first());
            QVERIFY2(!seen.contains(nullptr), qPrintable(pane->objectName()));
            for (QWidget* w : wanted)
                QVERIFY2(seen.contains(w),
                         qPrintable(pane->objectName() + QLatin1Char(' ') + w->metaObject()->className()
                                    + QLatin1Char(' ') + w->accessibleName()));
        }
        frame()->activateCategory(Category::Configuration);
    }

    void fileCommandsWaitForPageAndRun()
    {
        QCOMPARE(frame()->mapPaneText(), QStringLiteral("Loaded"));
        QVERIFY(frame()->action("FILE_OPEN")->isEnabled());
        // Stands in for a page that is still loading; the page itself is not touched.
        frame()->setMapPageLoaded(false);
        QVERIFY(!frame()->action("FILE_OPEN")->isEnabled());
        QVERIFY(!frame()->action("FILE_SAVE")->isEnabled());
        frame()->setMapPageLoaded(true);
        QVERIFY(frame()->action("FILE_NEW")->isEnabled());
        QVERIFY(frame()->action("MYID_WEB_REFRESH")->isEnabled());
        {
            // Holds the run until the states have been checked. The run refers to this variable,
            // so the block waits for the controller to become idle before it is left.
            std::atomic<bool> release{false};
            QVERIFY(frame()->runController().start([&](CRunNotifier&, CRunSession& session) {
                const CRunFlagScope running(session);
                while (!release.load())
                    std::this_thread::yield();
            }));
            // start() returns before the run's thread has set its flag, so the flag has to be
            // waited for.
            QTRY_VERIFY(frame()->runController().simulationRunning());
            // Recomputes the states on the spot, so the checks do not depend on when the frame
            // would do so by itself.
            frame()->refreshCommandStates();
            QVERIFY(!frame()->action("FILE_SAVE_AS")->isEnabled());
            QVERIFY(!frame()->action("MYID_WEB_REFRESH")->isEnabled());
            QVERIFY(!frame()->action("DEUTSCH")->isEnabled());
            release.store(true);
            QTRY_VERIFY(!frame()->runController().isBusy());
        }
        frame()->refreshCommandStates();
        QVERIFY(frame()->action("FILE_SAVE")->isEnabled());
        QVERIFY(frame()->action("DEUTSCH")->isEnabled());
        // The language in use cannot be chosen again, so its command stays disabled even when
        // nothing runs.
        QVERIFY(!frame()->action("ENGLISH")->isEnabled());
    }

    void backToConfigurationClearsResultLinksOnlyAfterSimulation()
    {
        CVeloraDoc& doc = frame()->document();
        CNetwork* net = doc.GetCurrentNetwork();
        for (int i = 0; i < 3; ++i)
            doc.AddNode(*net, i, 47.0 + i * 0.001, 8.0, 100.0 + i, 100.0);
        // The flags on nodes 0 and 2 are what the request at the end of the simulation pane has to
        // repeat, without any links.
        net->node(0)->setAggregation(true);
        net->node(2)->setAggregation(true);
        // Entering the simulation category with a modified document would ask whether to save.
        doc.SetModifiedFlag(false);
        frame()->runController().setResultRows(2);
        QSignalSpy links(frame(), &CMainFrame::planningMapShowLinks);

        frame()->activateCategory(Category::Simulation);
        QCOMPARE(frame()->previousCategory(), int(CMainFrame::PrevSimulation));
        // The planning map's tab names the pane it serves.
        QCOMPARE(frame()->topView()->tabText(0), QStringLiteral("Simulation"));
        // Leaving the simulation pane sends a single request with no links but with the
        // aggregation marks {0, 2}, so the result links go and the markers stay.
        frame()->activateCategory(Category::Configuration);
        QCOMPARE(frame()->topView()->tabText(0), QStringLiteral("Network Configuration"));
        QCOMPARE(links.count(), 1);
        const auto request = links.at(0).at(0).value<DrawLinksRequestPtr>();
        QVERIFY(request->links->IsEmpty());
        QCOMPARE(request->aggregationNodes, (std::vector<std::int32_t>{0, 2}));
        QCOMPARE(frame()->topView()->currentIndex(), 0);

        frame()->activateCategory(Category::Analysis);
        QCOMPARE(frame()->topView()->currentIndex(), 1);
        frame()->activateCategory(Category::Configuration);
        // Still one: coming back from the analysis pane sends no request, so the planning map
        // keeps what it shows.
        QCOMPARE(links.count(), 1);
    }

    // The planning map's tab names the pane in front, in every language, and follows a switch.
    void planningMapTabNamesThePaneInEveryLanguage()
    {
        // The loop passes through the simulation category for each language, which would ask about
        // saving a modified document.
        frame()->document().SetModifiedFlag(false);
        const QList<std::pair<QString, QStringList>> languages{
            {QStringLiteral("deu"),
             {QStringLiteral("Netzwerkkonfiguration"), QStringLiteral("Simulation"),
              QStringLiteral("Netzwerkanalyse: reales Netzwerk")}},
            {QStringLiteral("fra"),
             {QStringLiteral("Configuration du réseau"), QStringLiteral("Simulation"),
              QStringLiteral("Analyse du réseau : réseau réel")}},
            {QStringLiteral("eng"),
             {QStringLiteral("Network Configuration"), QStringLiteral("Simulation"),
              QStringLiteral("Network analysis: real network")}}};
        // In the order of the captions above, since both are read with the same index.
        const Category panes[] = {Category::Configuration, Category::Simulation, Category::Analysis};
        for (const auto& [language, captions] : languages) {
            m_pApp->SetLanguage(language);
            for (int i = 0; i < 3; ++i) {
                frame()->activateCategory(panes[i]);
                QCOMPARE(frame()->topView()->tabText(0), captions[i]);
            }
        }
        // A switch while the analysis pane is in front retitles the tab in the new language.
        m_pApp->SetLanguage(QStringLiteral("deu"));
        // The loop ended on the analysis pane, and no category is activated after the switch, so
        // the new caption comes from the language change alone.
        QCOMPARE(frame()->topView()->tabText(0), QStringLiteral("Netzwerkanalyse: reales Netzwerk"));
        m_pApp->SetLanguage(QStringLiteral("eng"));
        frame()->activateCategory(Category::Configuration);
        // Each language change loads a page. The slot waits for the last one because file commands
        // and closing depend on the page being loaded.
        QTRY_VERIFY_WITH_TIMEOUT(!frame()->mapPagesLoading(), 20000);
    }

    void simulationCategoryAsksToSaveButCancelStillSwitches()
    {
        frame()->document().SetModifiedFlag(true);
        prompts::clearShownTexts();
        // Cancel leaves the document unsaved but does not hold back the change of pane.
        prompts::setNextAnswer(QMessageBox::Cancel);
        frame()->activateCategory(Category::Simulation);
        QCOMPARE(frame()->activeCategory(), Category::Simulation);
        QCOMPARE(prompts::shownTexts().size(), 1);
        QVERIFY(prompts::shownTexts().first().startsWith(QStringLiteral("Save changes to")));
        frame()->document().SetModifiedFlag(false);
    }

    void warningIsShownAloneAndAnswersTheRun_data()
    {
        // The category is kept as an int, so the enum needs no metatype of its own to serve as
        // test data.
        QTest::addColumn<bool>("go");
        QTest::addColumn<int>("after");
        QTest::newRow("perform nevertheless") << true << int(Category::Simulation);
        QTest::newRow("back to planning") << false << int(Category::Configuration);
    }

    void warningIsShownAloneAndAnswersTheRun()
    {
        QFETCH(bool, go);
        QFETCH(int, after);
        std::atomic<int> answer{-1};
        // Created before the run starts, so it misses none of the signals the warning sets off.
        MapLog map(frame());
        QVERIFY(frame()->runController().start(
            [&](CRunNotifier& n, CRunSession& s) { warningRun(n, s, answer); }));
        QTRY_VERIFY(onlyWarningVisible());
        QCOMPARE(frame()->activeCategory(), Category::Warning);
        QVERIFY(frame()->warningBar()->isLinkLive());
        const QStringList faults = accessibilityFaults(frame()->warningBar(), QStringLiteral("warning"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // The map: a first request resets the aggregation markers and removes every hazard mark,
        // then the good links with the weak nodes, framed by their bounds.
        QTRY_COMPARE(map.requests.size(), std::size_t(2));
        QVERIFY(map.requests[0]->links->IsEmpty());
        // The indices are those that warningRun() put into its good links.
        QCOMPARE(map.requests[0]->aggregationNodes, (std::vector<std::int32_t>{1, 3}));
        QCOMPARE(map.requests[0]->hazardCount(), 0);
        QVERIFY(!map.bounds[0]);
        QCOMPARE(map.requests[1]->hazardNodes, (std::vector<std::int32_t>{2}));
        // The height is the last of the four bounds given in warningRun(); 0.25 has an exact float
        // value, so it can be compared directly.
        QVERIFY(map.bounds[1] && map.bounds[1]->Height == 0.25f);
        if (go)
            frame()->warningBar()->performNevertheless();
        else
            frame()->warningBar()->backToPlanning();
        QTRY_COMPARE(answer.load(), go ? 1 : 0);
        QTRY_COMPARE(int(frame()->activeCategory()), after);
        const int warning = frame()->categoryIndex(Category::Warning);
        QVERIFY(!frame()->navigationPane()->isCategoryVisible(warning));
        // Answering brings back the categories in front of the warning, which were hidden while it
        // waited.
        for (int i = 0; i < warning; ++i)
            QVERIFY(frame()->navigationPane()->isCategoryVisible(i));
        // The run still refers to the local answer, so it must have ended before the slot returns.
        QTRY_VERIFY(!frame()->runController().isBusy());
        // A run that goes on takes the good links off the map, which is busy again; the way back
        // leaves both to the planning pane.
        const auto toldAfterWarning = [&map] {
            // Skips the first two entries, which exist because two requests were logged before,
            // and keeps only "clear" and "busy". Other signals in between do not disturb the
            // comparison.
            std::vector<std::string> told;
            for (auto it = map.order.begin() + 2; it != map.order.end(); ++it)
                if (*it == "clear" || *it == "busy")
                    told.push_back(*it);
            return told;
        };
        const std::vector<std::string> goingOn{"clear", "busy"};
        QTRY_COMPARE(toldAfterWarning(), go ? goingOn : std::vector<std::string>());
    }

    void warningTitleSwingsBetween40And60()
    {
        // The height starts at 40, passes 50 at 500, peaks at 60 at 1000 and is back at 40 at
        // 2000. The value at 250 shows that the swing begins upwards.
        QCOMPARE(CWarningTitle::heightAt(0), 40);
        QVERIFY(CWarningTitle::heightAt(250) > 40); // rising first
        QCOMPARE(CWarningTitle::heightAt(500), 50);
        QCOMPARE(CWarningTitle::heightAt(1000), 60);
        QCOMPARE(CWarningTitle::heightAt(1500), 50);
        QCOMPARE(CWarningTitle::heightAt(2000), 40);
        // It swings while the warning waits and stops once it is answered.
        std::atomic<int> answer{-1};
        QVERIFY(frame()->runController().start(
            [&](CRunNotifier& n, CRunSession& s) { warningRun(n, s, answer); }));
        QTRY_VERIFY(onlyWarningVisible());
        QVERIFY(frame()->warningBar()->title()->isAnimating());
        frame()->warningBar()->performNevertheless();
        QTRY_VERIFY(!frame()->warningBar()->title()->isAnimating());
        QTRY_VERIFY(!frame()->runController().isBusy());
    }

    void lookSettingsAreAppliedAndWrittenBack()
    {
        // The 7 is stored as given although the palette falls back to the default colours.
        CLookDialog::apply(2, 7, 1); // a colour variant out of range keeps the default one
        CAppSettings settings;
        QCOMPARE(settings.style2007(), 7);
        QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(0xC9, 0xCB, 0xCE));
        // Of the three pairs tried, only look 2 together with setting 1 gives the 2003 style;
        // changing either value to 0 turns it off.
        QVERIFY(CLookDialog::navigationPane2003(2, 1));
        QVERIFY(!CLookDialog::navigationPane2003(0, 1));
        QVERIFY(!CLookDialog::navigationPane2003(2, 0));
        // Puts back the default values that settingsDefaultsAndLanguageRule() found.
        CLookDialog::apply(2, 1, 1);
    }

    void warningLinkOpensOnceAndRelabelRestoresIt()
    {
        CWarningBar* bar = frame()->warningBar();
        QVERIFY(bar);
        // Builds the text anew with a live link, so the slot does not depend on what earlier
        // warnings left in the bar.
        bar->relabel();
        QVERIFY(bar->plainText().contains(QStringLiteral("Read more about the background details")));
        QVERIFY(!bar->plainText().contains(QStringLiteral("HYPERLINK")));
        // Replaces the link by the details and leaves no live link behind, so it can be opened
        // only once until relabel() is called.
        bar->openBackground();
        QVERIFY(bar->plainText().startsWith(QStringLiteral("This arrangement")));
        QVERIFY(bar->plainText().contains(QStringLiteral("Details: In a real network")));
        QVERIFY(!bar->plainText().contains(QStringLiteral("Read more")));
        QVERIFY(!bar->isLinkLive());
        bar->relabel();
        QVERIFY(bar->isLinkLive());
        QVERIFY(bar->plainText().contains(QStringLiteral("Read more")));
    }

    void outputPagePerMapTabFollowsLanguage()
    {
        CPreviewPane* out = frame()->outputPane();
        out->clear(0);
        // Kept as a text id with its numbers, so the page can be written again in another
        // language: 1 and 3 give "Result 1 of 3." and 5 is the number of edges. Text added with
        // addText stays as it is, which is why Node_#0 still ends the German page.
        out->addMessage(0, IDS_OUTPUTPANE_TEXT, {1, 3, 5});
        out->addText(0, "\r\nNode_#0");
        out->clear(1);
        out->addText(1, "analysis page");
        frame()->topView()->setCurrentIndex(0);
        out->render();
        QVERIFY(out->renderedText().startsWith(QStringLiteral("Result 1 of 3.")));
        QVERIFY(out->renderedText().contains(QStringLiteral("cut has 5 edges")));
        // No call of render() here: the change of tab alone switches the output to the other page.
        frame()->topView()->setCurrentIndex(1);
        QCOMPARE(out->renderedText(), QStringLiteral("analysis page"));
        frame()->topView()->setCurrentIndex(0);
        m_pApp->SetLanguage(QStringLiteral("deu"));
        QVERIFY(!out->renderedText().startsWith(QStringLiteral("Result")));
        QVERIFY(out->renderedText().contains(QStringLiteral("5")));
        QVERIFY(out->renderedText().endsWith(QStringLiteral("Node_#0")));
        QCOMPARE(frame()->action("DEUTSCH")->isChecked(), true);
        // Set up before the switch, so that the end of the load cannot be missed.
        QSignalSpy loaded(frame()->planningMap(), &QWebEngineView::loadFinished);
        m_pApp->SetLanguage(QStringLiteral("eng"));
        QVERIFY(out->renderedText().startsWith(QStringLiteral("Result 1 of 3.")));
        QVERIFY(loaded.wait(20000));
    }

    void closingWhileThePageLoadsWaitsForIt()
    {
        frame()->document().SetModifiedFlag(false);
        m_pApp->SetLanguage(QStringLiteral("deu")); // loads the German page
        QTRY_VERIFY(frame()->mapPagesLoading());
        // The close is refused for now but remembered: the window stays visible and later goes
        // away without a second call.
        QVERIFY(!frame()->close());
        QVERIFY(frame()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!frame()->isVisible(), 10000);
        // The window is shown again and the language set back, since the next slots need both.
        frame()->show();
        QSignalSpy loaded(frame()->planningMap(), &QWebEngineView::loadFinished);
        m_pApp->SetLanguage(QStringLiteral("eng"));
        QVERIFY(loaded.wait(20000));
    }

    void closingDuringRunWithWaitingWarningAnswersBackToPlanning()
    {
        std::atomic<int> answer{-1};
        QVERIFY(frame()->runController().start(
            [&](CRunNotifier& n, CRunSession& s) { warningRun(n, s, answer); }));
        QTRY_VERIFY(onlyWarningVisible());
        // With a modified document the close could stop at a question instead of reaching the
        // waiting warning.
        QVERIFY(!frame()->document().IsModified());
        // Accepted at once, unlike a close during a calculating run. The waiting run gets 0, back
        // to planning, and can end.
        QVERIFY(frame()->close());
        QTRY_COMPARE(answer.load(), 0);
        QTRY_VERIFY(!frame()->runController().isBusy());
        frame()->show();
    }

    void closingDuringRunCancelsFirstAndClosesAfterTheRun()
    {
        frame()->activateCategory(Category::Simulation);
        std::atomic<bool> release{false};
        QVERIFY(frame()->runController().start([&](CRunNotifier&, CRunSession& session) {
            const CRunFlagScope running(session);
            // Two stages: the run first waits for the cancel request and then goes on until it is
            // released. Between them the test can see that the window stays open while a cancelled
            // run has not ended.
            while (!session.cancelSimulationRequested())
                std::this_thread::yield();
            while (!release.load())
                std::this_thread::yield();
        }));
        // Holding the shared pointer keeps the session valid for the checks made after the run is
        // over.
        const std::shared_ptr<CRunSession> session = frame()->runController().session();
        // The close has to meet a run that is already marked as running.
        QTRY_VERIFY(session->simulationRunning());
        QVERIFY(!frame()->close());
        QTRY_VERIFY(session->cancelSimulationRequested());
        // Keeps the event loop going for a while, so a window that closed too early would be
        // noticed.
        QTest::qWait(100);
        QVERIFY(frame()->isVisible());
        release.store(true);
        // The flag falls when CRunFlagScope is left at the end of the run.
        QTRY_VERIFY(!session->simulationRunning());
        QTest::qWait(300);
        QVERIFY(frame()->isVisible()); // about one second after the run has ended
        QTRY_VERIFY_WITH_TIMEOUT(!frame()->isVisible(), 3000);
        QVERIFY(!session->cancelSimulationRequested()); // the run's end cleared it
    }
};

int main(int argc, char** argv)
{
    // Comes before QApplication, which is why main() is written out here. The test object is
    // declared after the application and so destroyed before it.
    initUiTestEnvironment();
    QApplication app(argc, argv);
    MainFrameTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "mainframe_test.moc"
