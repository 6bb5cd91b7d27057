// What the planner sees of the panes in the real window, checked on grabs and geometry at the
// default window size and a common laptop size, in the three languages: the current result row
// shows its text, the node form's fields keep their size, no text is cut, the split leaves the
// lower tabs room, and text from files is never read as markup.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QStyle>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>

#include "display/resultstepping.h"
#include "model/networksmap.h"
#include "model/veloradoc.h"
#include "strings/localizedstring.h"
#include "strings/stringids.h"
#include "strings/xmldbase.h"
#include "ui/analysis/resultsbar.h"
#include "ui/app/appsettings.h"
#include "ui/app/uitext.h"
#include "ui/configuration/networksbar.h"
#include "ui/frame/filecommands.h"
#include "ui/frame/lookdialog.h"
#include "ui/frame/mainframe.h"
#include "ui/frame/navigationpane.h"
#include "ui/frame/tabview.h"
#include "ui/frame/veloraapp.h"
#include "ui/frame/viewsplitter.h"
#include "ui/guide/splashscreen.h"
#include "ui/metadata/gridview.h"
#include "ui/metadata/metadataview.h"
#include "ui/simulation/simulationbar.h"
#include "ui/simulation/warningbar.h"
#include "ui/simulation/warningtitle.h"
#include "ui/widgets/previewpane.h"
#include "ui/widgets/resultslist.h"
#include "uitestenv.h"

using Category = CMainFrame::Category;

namespace {

const QSize kWindowSizes[] = {{1280, 860}, {1366, 768}};
const char* const kLanguages[] = {"eng", "deu", "fra"};

// Builds the failure text for a widget, such as QLabel "Name" (40x12), so that a failed check
// shows which widget was too small and by its size how much.
QString describe(const QWidget* w, const QString& text)
{
    return QStringLiteral("%1 \"%2\" (%3x%4)")
        .arg(QString::fromLatin1(w->metaObject()->className()), text)
        .arg(w->width())
        .arg(w->height());
}

// The texts below `root` that do not fit their widget: a label or button narrower or lower
// than its text, a header section or tab narrower than its title.
QStringList cutTexts(const QWidget* root)
{
    QStringList cut;
    // Pages that are hidden behind another tab have no settled size and are left out. The window
    // comparison drops dialogs that are children of root but windows of their own.
    const auto shown = [root](const QWidget* w) {
        return w->isVisibleTo(root) && w->window() == root->window();
    };
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        // Rich text is left out because plain font metrics do not describe its layout.
        if (!shown(label) || label->text().isEmpty() || label->textFormat() == Qt::RichText)
            continue;
        // A wrapping label may be narrower than its text as long as it is high enough for the
        // lines that its width causes. A label on one line needs its full hinted width, but only
        // the height of its font.
        const bool fits = label->wordWrap() ? label->height() >= label->heightForWidth(label->width())
                                            : label->width() >= label->sizeHint().width()
                                                  && label->height() >= label->fontMetrics().height();
        if (!fits)
            cut << describe(label, label->text());
    }
    // Buttons without text, such as those with an icon alone, have nothing to cut.
    for (const QAbstractButton* button : root->findChildren<QAbstractButton*>())
        if (shown(button) && !button->text().isEmpty() && button->width() < button->sizeHint().width())
            cut << describe(button, button->text());
    // The 16 pixels leave room for the frame beside the title: a title 100 pixels wide needs a
    // group of at least 116.
    for (const QGroupBox* group : root->findChildren<QGroupBox*>())
        if (shown(group) && group->width() < group->fontMetrics().horizontalAdvance(group->title()) + 16)
            cut << describe(group, group->title());
    for (const QHeaderView* header : root->findChildren<QHeaderView*>()) {
        if (!shown(header))
            continue;
        // The style draws a title inside the section less its margins, and elides what is left.
        const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int i = 0; i < header->count(); ++i) {
            const QString title = header->model()->headerData(i, header->orientation()).toString();
            // A hidden section reports size 0 and would otherwise count as cut.
            if (!header->isSectionHidden(i) && !title.isEmpty()
                && header->sectionSize(i) < header->fontMetrics().horizontalAdvance(title) + margins)
                cut << describe(header, title) + QStringLiteral(" in %1 pixels").arg(header->sectionSize(i));
        }
    }
    for (const QTabBar* tabs : root->findChildren<QTabBar*>()) {
        if (!shown(tabs))
            continue;
        // A tab bar short of room squeezes its tabs and elides their text, so the width really
        // given to the tab is compared, with 8 pixels to spare.
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabRect(i).width() < tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)) + 8)
                cut << describe(tabs, tabs->tabText(i));
    }
    // An empty list means that everything shown fits. Callers join it into one string, so that a
    // failed comparison prints the texts themselves.
    return cut;
}

// Pixels of a row that stand out from its background: the strokes of its text.
int textPixels(const QImage& image, const QRect& row)
{
    QHash<QRgb, int> counts;
    // The outermost pixel on each side is skipped, so that a border or focus frame does not count
    // as text. QRect's bottom and right are the last pixels inside, so a row 20 high starting at 0
    // is read from 1 to 18.
    for (int y = row.top() + 1; y < row.bottom(); ++y)
        for (int x = row.left() + 1; x < row.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    // The most frequent colour is taken as the background, which works for plain and selected rows
    // without knowing the palette. It holds as long as the strokes cover less than the ground.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    const int ground = qGray(background);
    int strokes = 0;
    // The absolute difference serves dark text on light ground as well as the reverse. On white,
    // grey 255, pixels darker than 175 count; on a selection of grey 60, those lighter than 140.
    // Pale edge pixels from smoothing drop out.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (qAbs(qGray(it.key()) - ground) > 80)
            strokes += it.value();
    return strokes;
}

// Stands in for a pane with a known minimum height, so that the splitter's result can be worked
// out by hand.
struct NeedsHeight : QWidget {
    int need;
    explicit NeedsHeight(int pixels) : need(pixels) {}
    QSize minimumSizeHint() const override { return {10, need}; }
};

} // namespace

// The slots share one application and run in the order they are declared. Those that need the
// nodes of the town project must stand before windowTitleFollowsLanguageAndChanges, which replaces
// it with an untitled document. The lock-key check comes last because it changes DISPLAY for the
// whole process.
class RenderingTest : public QObject {
    Q_OBJECT
    CVeloraApp* m_pApp = nullptr;
    // The X server of the lock-key check; it must outlive the window, which keeps asking it.
    QProcess m_XServer;
    CMainFrame* frame() const { return m_pApp->mainFrame(); }

    void showAt(const QSize& size)
    {
        frame()->resize(size);
        // Layout requests are posted events, and the wait after them lets work they start in turn
        // finish. Sizes read straight after resize could still be the old ones.
        QCoreApplication::processEvents();
        QTest::qWait(50);
    }

    // Needs a current network with at least one node, so it must not be called once the untitled
    // document is in place.
    CNetworkNode* firstNode() const { return m_pApp->document().GetCurrentNetwork()->node(0); }

private slots:
    void initTestCase()
    {
        m_pApp = new CVeloraApp;
        m_pApp->InitInstance(QStringLiteral(VELORA_SOURCE_DIR "/examples/town.rfp"), false);
        // The project may still be loading when InitInstance returns, so the test polls for up to
        // 30 seconds. networks() is tested first because it can be null until then.
        QTRY_VERIFY_WITH_TIMEOUT(m_pApp->document().networks() && m_pApp->document().networks()->size() == 1,
                                 30000);
    }

    void cleanupTestCase()
    {
        // With the flag cleared, closing finds no unsaved changes from the tests.
        m_pApp->document().SetModifiedFlag(false);
        delete m_pApp;
        // When the lock-key check was skipped, the process was not started and both calls do
        // nothing.
        m_XServer.terminate();
        m_XServer.waitForFinished();
    }

    void splitGivesTheLowerTabsTheirRoomAtEverySize()
    {
        // The rule itself: 20 % unless the lower tabs need more; the planner's height is kept.
        struct Case {
            // Heights in pixels; chosen is the height set by the planner, with 0 for none, and
            // lower is the expected result.
            int total, lowerNeed, upperNeed, chosen, lower;
        };
        // With 700 in all, 20 % is 140, so the need of 200 wins. With 250 the two needs do not
        // both fit, and the lower tabs still get their 200. A choice of 950 out of 1000 is cut to
        // 900 to leave the upper part its 100, and a choice of 120 is raised to the need of 250.
        const Case cases[] = {{1000, 100, 100, 0, 200},   {700, 200, 100, 0, 200},
                              {250, 200, 100, 0, 200},    {1000, 100, 100, 300, 300},
                              {1000, 100, 100, 950, 900}, {1000, 250, 100, 120, 250}};
        for (const Case& c : cases)
            QCOMPARE(CViewSplitter::lowerHeight(c.total, c.lowerNeed, c.upperNeed, c.chosen), c.lower);

        // The split follows the final size, whatever sizes came before it.
        auto* splitter = frame()->findChild<CViewSplitter*>();
        QVERIFY(splitter);
        QList<int> first;
        // The small size in the middle squeezes both parts. Coming back to 1280 x 860 must give
        // the same split as before and not one scaled up from the squeezed state.
        for (const QSize size : {QSize(1280, 860), QSize(640, 300), QSize(1280, 860)}) {
            showAt(size);
            if (first.isEmpty())
                first = splitter->sizes();
        }
        QCOMPARE(splitter->sizes(), first);
        for (const QSize size : kWindowSizes) {
            showAt(size);
            // The sizes of a splitter leave out its handle, so the handle is taken off the total
            // as well.
            const int total = splitter->height() - splitter->handleWidth();
            const int lower = splitter->sizes().at(1);
            QVERIFY2(lower >= frame()->bottomView()->minimumSizeHint().height(),
                     qPrintable(QString::number(lower)));
            // Integer division rounds the fifth down, so a total of 803 asks for at least 160.
            QVERIFY(lower >= total / 5);
            // The analysis pane's text fits without scrolling.
            CPreviewPane* output = frame()->outputPane();
            QVERIFY(output->viewport()->height() >= output->minimumSizeHint().height());
        }
    }

    void chosenSplitIsRemembered()
    {
        CViewSplitter splitter;
        // The splitter takes ownership of the widgets added to it.
        splitter.addWidget(new NeedsHeight(50));
        splitter.addWidget(new NeedsHeight(120));
        splitter.resize(400, 1000);
        splitter.show();
        // A fifth of about 1000 is more than the need of 120, so the 20 % rule decides here. This
        // relies on no chosen height being stored yet.
        QTRY_COMPARE(splitter.sizes().at(1), (1000 - splitter.handleWidth()) / 5);
        // Drag the handle up by 200 pixels.
        QWidget* handle = splitter.handle(1);
        const QPoint start = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, start);
        // The event is built by hand so that it carries the held left button, which
        // QTest::mouseMove cannot pass on. A splitter handle ignores moves without it. Positions
        // are relative to the handle, so a smaller y is a drag upwards, which makes the lower part
        // grow.
        QMouseEvent move(QEvent::MouseMove, QPointF(start.x(), start.y() - 200),
                         handle->mapToGlobal(QPointF(start.x(), start.y() - 200)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &move);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(start.x(), start.y() - 200));
        const int chosen = splitter.sizes().at(1);
        // Just under 200 plus the drag of 200 is close to 400; 350 leaves some slack for the
        // handle and for rounding.
        QVERIFY(chosen > 350);
        // A settings object made on the spot must find the height, so the release has already
        // stored it.
        QCOMPARE(CAppSettings().lowerTabsHeight(), chosen);
        CViewSplitter next;
        next.addWidget(new NeedsHeight(50));
        next.addWidget(new NeedsHeight(120));
        // The second splitter is lower on purpose: the height must come back in pixels and not in
        // proportion. A fifth of 900 would be under 180, far from the chosen height.
        next.resize(400, 900);
        next.show();
        QTRY_COMPARE(next.sizes().at(1), chosen);
        // Puts back "no choice", so that splitters shown later follow the 20 % rule again.
        CAppSettings().setLowerTabsHeight(0);
    }

    void currentResultRowShowsItsText()
    {
        const std::vector<ResultListRow> rows = {
            {0, "1", "Node_#3, Node_#17", "4"}, {1, "2", "Node_#5", "6"}, {2, "3", "Node_#21", "8"}};
        // The focused look of a row needs an active window as well as the keyboard focus.
        frame()->activateWindow();
        for (const QSize size : kWindowSizes) {
            showAt(size);
            for (const Category category : {Category::Simulation, Category::Analysis}) {
                frame()->activateCategory(category);
                CResultsList* list = category == Category::Simulation ? frame()->simulationBar()->list()
                                                                      : frame()->resultsBar()->list();
                list->fill(rows, 1);
                QTRY_VERIFY(list->isVisible());
                // A style may paint the current row in other colours once the list loses the
                // focus, so its text has to stand out in both states.
                for (const bool focused : {true, false}) {
                    if (focused)
                        list->setFocus();
                    else
                        frame()->navigationPane()->setFocus();
                    // The focus change has to be handled before the grab, or the image could show
                    // the earlier state.
                    QCoreApplication::processEvents();
                    // The viewport is grabbed, not the list, because visualItemRect gives viewport
                    // coordinates and a header would shift the rows.
                    const QImage image = list->viewport()->grab().toImage();
                    const QRect current = list->visualItemRect(list->currentItem());
                    const QRect other = list->visualItemRect(list->topLevelItem(2));
                    const qreal dpr = image.devicePixelRatio();
                    // Item rectangles are in logical pixels, the image in device pixels. At a
                    // ratio of 2 a row at y 20, 200 x 20, is read at y 40, 400 x 40.
                    const auto scaled = [dpr](const QRect& r) {
                        return QRect((r.topLeft() * dpr), r.size() * dpr);
                    };
                    const int strokes = textPixels(image, scaled(current));
                    QVERIFY2(
                        strokes > 40,
                        qPrintable(QStringLiteral("%1 text pixels, focused %2").arg(strokes).arg(focused)));
                    // A row beside the current one must pass too, which shows that the measure
                    // itself works on ordinary text.
                    QVERIFY(textPixels(image, scaled(other)) > 40);
                }
                // Compared as a string, a failure prints the texts that were cut.
                QCOMPARE(cutTexts(list).join(", "), QString());
            }
        }
        frame()->activateCategory(Category::Configuration);
    }

    void nodeFormFieldsKeepTheirSize()
    {
        for (const QSize size : kWindowSizes) {
            showAt(size);
            // The form is enabled only while one node is selected, and its page has to be in front
            // to be laid out at its real size.
            frame()->networksBar()->SelectNodeItem(*firstNode());
            frame()->bottomView()->setCurrentWidget(frame()->metaDataView());
            QCoreApplication::processEvents();
            CMetaDataView* form = frame()->metaDataView();
            QVERIFY(form->isEnabled());
            QList<QWidget*> fields;
            for (QWidget* w : form->findChildren<QWidget*>())
                if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w)
                    || qobject_cast<QTableWidget*>(w))
                    fields << w;
            // Guards against passing with nothing checked, should the search find no or too few
            // fields.
            QVERIFY(fields.size() >= 14);
            for (QWidget* w : fields) {
                // A table scrolls, so its set minimum is what counts; its size hint is only a
                // preferred size.
                const QSize need = qobject_cast<QTableWidget*>(w) ? w->minimumSize() : w->sizeHint();
                QVERIFY2(w->height() >= need.height(), qPrintable(describe(w, w->objectName())));
                // Line edits are held to their height alone, since long text scrolls inside them.
                // A table's width is let through in the check below.
                if (!qobject_cast<QLineEdit*>(w))
                    QVERIFY2(w->width() >= need.width() || qobject_cast<QTableWidget*>(w),
                             qPrintable(describe(w, w->objectName())));
            }
            // No two fields overlap.
            for (int i = 0; i < fields.size(); ++i)
                for (int j = i + 1; j < fields.size(); ++j) {
                    // A table contains a corner button of its own, which the search finds as well.
                    // It lies inside the table, so pairs of parent and child are not overlaps.
                    if (fields[i]->isAncestorOf(fields[j]) || fields[j]->isAncestorOf(fields[i]))
                        continue;
                    // Fields can have different parents, so their positions are brought into the
                    // form's coordinates before comparing. Rectangles that merely touch do not
                    // intersect.
                    const QRect a(fields[i]->mapTo(form, QPoint()), fields[i]->size());
                    const QRect b(fields[j]->mapTo(form, QPoint()), fields[j]->size());
                    QVERIFY2(!a.intersects(b),
                             qPrintable(fields[i]->objectName() + " / " + fields[j]->objectName()));
                }
        }
    }

    void lowerTabRuleEnablesTheNodeFormForOneNodeOnly()
    {
        CNetworksBar* bar = frame()->networksBar();
        CMetaDataView* form = frame()->metaDataView();
        bar->SelectNetworkItem(*m_pApp->document().GetCurrentNetwork());
        // Going by way of the output makes the switch to the form a real change of page. Setting
        // the page that is already in front would change nothing, and the rule would not run.
        frame()->bottomView()->setCurrentWidget(frame()->outputPane());
        frame()->bottomView()->setCurrentWidget(form);
        QVERIFY(!form->isEnabled());
        // The form is disabled when a network is selected, but its page still comes to the front.
        QCOMPARE(frame()->bottomView()->currentWidget(), static_cast<QWidget*>(form));
        bar->SelectNodeItem(*firstNode());
        frame()->bottomView()->setCurrentWidget(frame()->outputPane());
        frame()->bottomView()->setCurrentWidget(form);
        QVERIFY(form->isEnabled());
        QCOMPARE(form->shownNode(), firstNode());
        frame()->bottomView()->setCurrentWidget(frame()->gridView());
        QCOMPARE(frame()->gridView()->shownNetwork(), m_pApp->document().GetCurrentNetwork());
        // Outside planning a selection in the tree (results bringing their network in) leaves
        // the output in front.
        frame()->activateCategory(Category::Analysis);
        QCOMPARE(frame()->bottomView()->currentWidget(), static_cast<QWidget*>(frame()->outputPane()));
        // The same selection is made as at the start, now in the analysis category, and must not
        // bring another page forward.
        bar->SelectNetworkItem(*m_pApp->document().GetCurrentNetwork());
        QCOMPARE(frame()->bottomView()->currentWidget(), static_cast<QWidget*>(frame()->outputPane()));
        frame()->activateCategory(Category::Configuration);
    }

    void noTextIsCutInAnyLanguage()
    {
        // The warning is a window of its own, outside the frame. It is therefore given the
        // navigation pane's width here and relabelled by hand after each change of language.
        CWarningBar warning;
        warning.resize(frame()->navigationPane()->width(), 500);
        warning.show();
        for (const char* language : kLanguages) {
            m_pApp->SetLanguage(QString::fromLatin1(language));
            warning.relabel();
            for (const QSize size : kWindowSizes) {
                showAt(size);
                const QString where =
                    QStringLiteral("%1 at %2x%3: ").arg(language).arg(size.width()).arg(size.height());
                for (const Category category :
                     {Category::Configuration, Category::Simulation, Category::Analysis}) {
                    // cutTexts passes over hidden widgets, so each category and each lower page
                    // has to be brought to the front before it is measured.
                    frame()->activateCategory(category);
                    QCoreApplication::processEvents();
                    // The same prefix stands on both sides, so the comparison holds exactly when
                    // no text is cut, and a failure names the language and window size.
                    QCOMPARE(where + cutTexts(frame()->navigationPane()).join(", "), where);
                }
                for (QWidget* page : {static_cast<QWidget*>(frame()->outputPane()),
                                      static_cast<QWidget*>(frame()->gridView()),
                                      static_cast<QWidget*>(frame()->metaDataView())}) {
                    frame()->bottomView()->setCurrentWidget(page);
                    QCoreApplication::processEvents();
                    QCOMPARE(where + cutTexts(frame()->bottomView()).join(", "), where);
                }
            }
            // The warning's title keeps its letters inside the title over the whole swing.
            CWarningTitle* title = warning.title();
            title->startAnimation();
            // At most 21 looks, 100 milliseconds apart; the loop ends early once the letters have
            // reached a height of 60.
            for (int ms = 0; ms <= 2000; ms += 100) {
                QTest::qWait(0);
                // The font changes while the title swings, so the metrics are made anew at each
                // look.
                const QFontMetrics metrics(QFont(title->shownFont()));
                QVERIFY2(metrics.horizontalAdvance(title->text()) <= title->width()
                             && metrics.height() <= title->height(),
                         qPrintable(QStringLiteral("%1: %2").arg(language, title->text())));
                if (title->characterHeight() == 60)
                    break;
                QTest::qWait(100);
            }
            title->stopAnimation();

            CSplashScreen guide;
            guide.show();
            QCOMPARE(cutTexts(&guide), QStringList());
            // The guide is measured before and after launch, since its visible widgets may differ
            // between the two.
            guide.launch();
            QCOMPARE(cutTexts(&guide), QStringList());
            // Direct children alone are compared: they share one coordinate system, while a nested
            // widget lies inside its parent and would count as overlapping it.
            const QList<QWidget*> strip = guide.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            for (int i = 0; i < strip.size(); ++i) {
                if (!strip[i]->isVisible())
                    continue;
                QVERIFY(guide.rect().contains(strip[i]->geometry()));
                for (int j = i + 1; j < strip.size(); ++j)
                    if (strip[j]->isVisible())
                        QVERIFY2(
                            !strip[i]->geometry().intersects(strip[j]->geometry()),
                            qPrintable(describe(strip[i], language) + " / " + describe(strip[j], language)));
            }

            // A new dialog for each language, so that its texts are built in the language just
            // set.
            CLookDialog look(frame());
            look.show();
            QCoreApplication::processEvents();
            QCOMPARE(cutTexts(&look), QStringList());
            // cutTexts does not look into combo boxes. Every entry is measured, not just the
            // current one, because any of them can be chosen.
            for (QComboBox* choice : look.findChildren<QComboBox*>())
                for (int i = 0; i < choice->count(); ++i)
                    QVERIFY2(!choice->itemText(i).isEmpty()
                                 && choice->width()
                                        >= choice->fontMetrics().horizontalAdvance(choice->itemText(i)),
                             qPrintable(choice->itemText(i)));
        }
        m_pApp->SetLanguage(QStringLiteral("eng"));
        // The temporary dialog lives until the comparison is done, so the check box found in it is
        // still there when its text is read.
        QCOMPARE(CLookDialog(frame()).findChild<QCheckBox*>()->text(),
                 QStringLiteral("Flat navigation buttons"));
    }

    void textFromFilesIsNeverMarkup()
    {
        CNetwork* network = m_pApp->document().GetCurrentNetwork();
        // The names are copied so that they can be put back at the end; later slots share this
        // document.
        const std::string networkName = network->name();
        const std::string nodeName = firstNode()->name();
        network->setName("<b>net</b>");
        firstNode()->setName("<img src=\"x.png\">");
        CNetworksBar* bar = frame()->networksBar();
        bar->SelectNetworkItem(*network);
        QCoreApplication::processEvents();
        // The label returns its text as it was set, whatever the format, so this only shows that
        // the name arrived whole. The loop over the labels checks that it is drawn as plain text.
        QVERIFY(
            bar->findChild<QLabel*>(QStringLiteral("title"))->text().contains(QStringLiteral("<b>net</b>")));
        bar->SelectNodeItem(*firstNode());
        frame()->metaDataView()->ShowNode(firstNode());
        QCOMPARE(frame()->metaDataView()->findChild<QLabel*>(QStringLiteral("title"))->text(),
                 QStringLiteral("<img src=\"x.png\">"));
        // Qt's automatic format guesses from the text and would take such names for markup, so a
        // label showing a "<" must be set to plain text explicitly.
        for (const QLabel* label : frame()->findChildren<QLabel*>())
            if (label->text().contains(QLatin1Char('<')))
                QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->text()));
        network->setName(networkName);
        firstNode()->setName(nodeName);
    }

    void windowTitleFollowsLanguageAndChanges()
    {
        CVeloraDoc& doc = m_pApp->document();
        doc.SetModifiedFlag(true);
        // The window takes over the document's flag here; the test calls the refresh itself
        // instead of waiting for one.
        frame()->refreshCommandStates();
        QVERIFY(frame()->isWindowModified());
        // Qt replaces [*] with an asterisk when it draws the title of a modified window, while
        // windowTitle() still returns the placeholder.
        QVERIFY(frame()->windowTitle().contains(QStringLiteral("[*]")));
        doc.SetModifiedFlag(false);
        frame()->refreshCommandStates();
        QVERIFY(!frame()->isWindowModified());
        // The flag was cleared above, so no unsaved change stands in the way. The town project is
        // gone from here on.
        frame()->fileCommands().NewUntitledDocument();
        m_pApp->SetLanguage(QStringLiteral("deu"));
        // The name of an untitled document is itself translated, so the title has to be rebuilt
        // when the language changes.
        QVERIFY2(frame()->windowTitle().startsWith(QStringLiteral("Unbenannt[*]")),
                 qPrintable(frame()->windowTitle()));
        m_pApp->SetLanguage(QStringLiteral("eng"));
        QVERIFY(frame()->windowTitle().startsWith(QStringLiteral("Untitled[*]")));
    }

    void stringDatabaseParseErrorIsShown()
    {
        // Texts shown by earlier slots would spoil the count of one.
        prompts::clearShownTexts();
        // Strings is closed by the wrong tag, so the XML cannot be parsed and the load must report
        // failure.
        QVERIFY(!stringDatabase().LoadDatabase("<Velora><Strings></Velora>"));
        CVeloraApp::reportStringDatabaseError(frame());
        QCOMPARE(prompts::shownTexts().size(), 1);
        // The text expected is German, although the slot before left the language at English.
        QVERIFY2(prompts::shownTexts().front().startsWith(QStringLiteral("XML-Parserfehler 0x")),
                 qPrintable(prompts::shownTexts().front()));
        // Setting the language again must clear the parse error. The shown texts are emptied after
        // it, so that only a message from the second report could fail the check.
        m_pApp->SetLanguage(QStringLiteral("eng"));
        prompts::clearShownTexts();
        CVeloraApp::reportStringDatabaseError(frame());
        QVERIFY(prompts::shownTexts().isEmpty());
    }

    void lockKeysShowTheirState()
    {
        // An X server of our own whose keyboard the test can lock.
        const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString keys = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        // Both programs are needed, one for the display and one for the key presses; without them
        // the check is skipped and does not fail.
        if (server.isEmpty() || keys.isEmpty())
            QSKIP("needs Xvfb and xdotool");
        QProcess& xvfb = m_XServer;
        // With -displayfd 1 the server picks a free display and writes its number to standard
        // output, where QProcess can read it. With -noreset it does not start afresh when its last
        // client leaves, which could drop the lock between two key presses.
        xvfb.start(server, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                            QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("640x480x24")});
        QVERIFY(xvfb.waitForReadyRead(10000));
        // A reply of "99" and a line feed becomes ":99".
        const QByteArray display = ":" + xvfb.readLine().trimmed();
        // Set for the whole process, so the window's key check and the xdotool processes started
        // below all reach the same server.
        qputenv("DISPLAY", display);
        // All three panes must be off before a key is pressed, or a lock left on would pass for
        // the result of the press.
        for (int i = 0; i < 3; ++i)
            QTRY_VERIFY(!frame()->keyStatePane(i)->isEnabled());
        QCOMPARE(QProcess::execute(keys, {QStringLiteral("key"), QStringLiteral("Caps_Lock")}), 0);
        QTRY_VERIFY(frame()->keyStatePane(0)->isEnabled());
        QVERIFY(!frame()->keyStatePane(1)->isEnabled());
        // Caps Lock toggles, so the second press releases it. Together with Num Lock this shows
        // that the two panes change independently.
        QCOMPARE(QProcess::execute(keys, {QStringLiteral("key"), QStringLiteral("Caps_Lock")}), 0);
        QCOMPARE(QProcess::execute(keys, {QStringLiteral("key"), QStringLiteral("Num_Lock")}), 0);
        QTRY_VERIFY(!frame()->keyStatePane(0)->isEnabled());
        QTRY_VERIFY(frame()->keyStatePane(1)->isEnabled());
    }
};

// The environment is prepared before QApplication is built, because its constructor already reads
// settings from there. The return value of qExec becomes the exit code, which is 0 when no check
// failed.
int main(int argc, char** argv)
{
    initUiTestEnvironment();
    QApplication app(argc, argv);
    RenderingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "rendering_test.moc"
