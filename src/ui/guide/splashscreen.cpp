/*
 * Shows a start page and, after launch, three guide pages that slide past each other in a painted
 * frame. next and previous move the indicator, keep the old page's image, change m_nStep and hand
 * over to showPage, which either starts the slide timer or shows the page at once. The timer
 * advances m_nSlide, and CGuidePicture draws both pages from that offset. Texts, control sizes and
 * positions depend on each other, so relabel sets the texts, fits the controls and then calls
 * layoutControls.
 */
#include "ui/guide/splashscreen.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "strings/localizedstring.h"
#include "strings/stringids.h"
#include "ui/app/applog.h"
#include "ui/app/appsettings.h"
#include "ui/app/uitext.h"

namespace {
const QRect kFrame(10, 10, 700, 440);  // designed picture frame
constexpr int kIndicatorDistance = 40; // designed distance between the outer page indicators
constexpr int kArrowDistance = 140;    // designed distance between the two arrows
// Designed sizes of the buttons, the check box and the step label; longer texts widen them.
constexpr int kButtonWidth = 200;
constexpr int kButtonHeight = 28;
constexpr int kCheckWidth = 240;
constexpr int kCheckHeight = 24;
constexpr int kStepWidth = 140;

// An arrow: a label that reports a click and shows the hand cursor. It takes the focus by Tab
// and turns the page with Space or Enter too, and a screen reader finds it as a button.
class CArrow : public QLabel {
public:
    // The triangle is painted once into a transparent pixmap of the label's own size; `right` only
    // selects which way its tip points.
    CArrow(bool right, QWidget* parent, std::function<void()> click)
        : QLabel(parent), m_Click(std::move(click))
    {
        setFocusPolicy(Qt::StrongFocus);
        QPixmap pix(28, 28);
        pix.fill(Qt::transparent);
        QPainter painter(&pix);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x99, 0x00, 0x00));
        const QPolygonF tip =
            right ? QPolygonF({{6, 3}, {24, 14}, {6, 25}}) : QPolygonF({{22, 3}, {4, 14}, {22, 25}});
        painter.drawPolygon(tip);
        setPixmap(pix);
        resize(28, 28);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A click counts only if the button is released over the arrow, so dragging away cancels
        // it.
        if (rect().contains(event->position().toPoint()))
            m_Click();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // Other keys go on to the base class, so Escape still reaches the dialog.
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            m_Click();
        else
            QLabel::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent* event) override
    {
        QLabel::paintEvent(event);
        if (hasFocus()) {
            QPainter painter(this);
            painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
            // An outline one pixel wide covers one pixel more than the rectangle's width and
            // height, so the rectangle is reduced to keep the right and bottom edges visible.
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }

private:
    std::function<void()> m_Click;
};
} // namespace

// The picture frame: the start page, or the guide page sliding in over the old one.
class CGuidePicture : public QWidget {
public:
    explicit CGuidePicture(CSplashScreen& guide) : QWidget(&guide), m_Guide(guide) {}
    QImage frameImage() const
    {
        // A new QImage has undefined pixels, so it is filled with the window colour before either
        // page is drawn. paintEvent then copies the finished image in one step.
        QImage image(size(), QImage::Format_ARGB32);
        image.fill(m_Guide.palette().color(QPalette::Window));
        QPainter painter(&image);
        if (m_Guide.m_bGuideMode)
            drawGuide(painter);
        else
            drawStart(painter);
        return image;
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, frameImage()); }

private:
    void drawStart(QPainter& painter) const
    {
        const int w = width();
        const int h = height();
        // Each band's height is the difference of two edges, so integer division leaves no gap
        // between them. For a height of 440 the edges lie at 0, 88, 220, 406 and 440.
        painter.fillRect(0, 0, w, h / 5, Qt::white);
        painter.fillRect(0, h / 5, w, h / 2 - h / 5, QColor(0x8F, 0x99, 0xA2));
        painter.fillRect(0, h / 2, w, 12 * h / 13 - h / 2, QColor(0xE5, 0xE8, 0xEB));
        painter.fillRect(0, 12 * h / 13, w, h - 12 * h / 13, QColor(0x99, 0x00, 0x00));
        const int logoHeight = h / 5 - 5;
        const QImage& logo = m_Guide.m_Logo;
        // The width follows the logo's proportions; a logo that failed to load has height 0 and
        // gets width 0 instead of a division by zero.
        const int logoWidth = logo.height() > 0 ? logoHeight * logo.width() / logo.height() : 0;
        const int logoX = 2 * w / 3;
        painter.drawImage(QRect(logoX, 0, logoWidth, logoHeight), logo);
        painter.setPen(QPen(QColor(0x99, 0x00, 0x00), 2));
        // The red line is drawn in two parts that stop 10 pixels short of the logo on either side.
        painter.drawLine(0, h / 5 - 8, logoX - 10, h / 5 - 8);
        painter.drawLine(logoX + logoWidth + 10, h / 5 - 8, w, h / 5 - 8);

        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(Qt::white);
        const int x = pos().x() + 20;
        const int band = h / 2 - h / 5;
        QFont font(QStringLiteral("Arial"));
        font.setBold(true);
        font.setPixelSize(54);
        painter.setFont(font);
        // drawText takes the baseline as y. At the designed height the band is 132 pixels high,
        // which puts this line at 88 + 44 = 132 and the title below at 88 + 66 + 44 = 198.
        painter.drawText(x, h / 5 + band / 3, QStringLiteral("Velora Studio"));
        font.setBold(false);
        // The title at 56 pixels, smaller where a language's words would pass the frame's edge.
        const QString title = uiText(IDS_SHORT_HELP);
        font.setPixelSize(56);
        // The size drops in steps of 2 and stops at 24 even if the title is still too wide. At the
        // designed size x is 30, which leaves 700 - 30 - 10 = 660 pixels.
        while (font.pixelSize() > 24 && QFontMetrics(font).horizontalAdvance(title) > w - x - 10)
            font.setPixelSize(font.pixelSize() - 2);
        painter.setFont(font);
        painter.drawText(x, h / 5 + band / 2 + band / 3, title);
        font.setPixelSize(16);
        painter.setFont(font);
        painter.drawText(x, 12 * h / 13 + (h - 12 * h / 13) / 2,
                         QStringLiteral("Plan it on the map, prove it in the field."));
    }

    void drawGuide(QPainter& painter) const
    {
        const int w = width();
        const int h = height();
        // Both pages are stretched to the area inside a 5 pixel margin, without keeping their
        // proportions.
        const QImage page = m_Guide.pageImage(m_Guide.page()).scaled(w - 10, h - 10);
        // With no old page the new one stands in for it, so a null image is never scaled.
        const QImage old = m_Guide.m_OldPage.isNull() ? page : m_Guide.m_OldPage.scaled(w - 10, h - 10);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::white);
        painter.drawRect(0, 0, w - 1, h - 1);
        // m_nSlide runs up to the full width of the picture, which is 10 more than the pages'
        // width, so it is capped to make the page stop exactly at the margin.
        const int s = qMin(m_Guide.m_nSlide, w - 10);
        const int inner = w - 10;
        // The clip keeps the parts of both pages that are outside the margin from covering the
        // black border.
        painter.setClipRect(5, 5, inner, h - 10);
        // With inner 690 and s 100 the new page is drawn at -585 and the old one at 105, edge to
        // edge. At s 690 the new page is at 5 and the old one lies outside the clip.
        if (m_Guide.m_nDirection == 0) {
            // After Next the new page comes in from the left and pushes the old one out.
            painter.drawImage(5 + s - inner, 5, page);
            painter.drawImage(5 + s, 5, old);
        } else {
            // The mirrored case after Previous: with s 100 the new page starts at 595 and the old
            // one at -95.
            painter.drawImage(5 + inner - s, 5, page);
            painter.drawImage(5 - s, 5, old);
        }
    }

    CSplashScreen& m_Guide;
};

// Creates the controls at their designed sizes, scales them to the screen, loads the images and
// leaves the window on the start page. The scaling must come before relabel, which uses the scale
// factors for its minimum sizes.
CSplashScreen::CSplashScreen()
    : QDialog(nullptr, Qt::Window), m_pPicture(new CGuidePicture(*this)), m_pClose(new QPushButton(this)),
      m_pLaunch(new QPushButton(this)), m_pDontShow(new QCheckBox(this)),
      m_pLeft(new CArrow(false, this, [this] { previous(); })),
      m_pRight(new CArrow(true, this, [this] { next(); })), m_pStep(new QLabel(this))
{
    // Closing must not delete the window, because CGuideController owns it and may show it again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(kDesignedWidth, kDesignedHeight);
    m_pPicture->setGeometry(kFrame);
    m_pClose->resize(kButtonWidth, kButtonHeight);
    m_pLaunch->resize(kButtonWidth, kButtonHeight);
    m_pDontShow->move(kFrame.left(), 0);
    m_pDontShow->resize(kCheckWidth, kCheckHeight);
    for (QRadioButton*& indicator : m_pIndicators) {
        indicator = new QRadioButton(this);
        // The indicators only display the page; disabled, they cannot be switched by the user.
        indicator->setEnabled(false);
        indicator->resize(18, 18);
    }
    m_pStep->resize(kStepWidth, kCheckHeight);
    m_pStep->setAlignment(Qt::AlignCenter);
    QFont stepFont = m_pStep->font();
    stepFont.setWeight(QFont::Medium);
    m_pStep->setFont(stepFont);

    connect(m_pClose, &QPushButton::clicked, this, &QWidget::close);
    connect(m_pLaunch, &QPushButton::clicked, this, &CSplashScreen::launch);
    // The setting is the opposite of the box: ticking it stores that the guide is not to be shown.
    connect(m_pDontShow, &QCheckBox::toggled, this,
            [](bool checked) { CAppSettings().setShowSplash(!checked); });
    // At 5 pixels per tick a frame 700 pixels wide needs 140 ticks, so a slide takes at least 280
    // ms.
    m_Slide.setInterval(2);
    connect(&m_Slide, &QTimer::timeout, this, [this] {
        m_nSlide += 5;
        if (m_nSlide >= m_pPicture->width())
            m_Slide.stop();
        // repaint draws at once, whereas update could merge several steps into one.
        m_pPicture->repaint();
    });

    scaleToScreen();
    static const char* const de[3] = {":/guide/page_de_1.png", ":/guide/page_de_2.png",
                                      ":/guide/page_de_3.png"};
    static const char* const other[3] = {":/guide/page_en_1.png", ":/guide/page_en_2.png",
                                         ":/guide/page_en_3.png"};
    static const char* const fr[3] = {":/guide/page_fr_1.png", ":/guide/page_fr_2.png",
                                      ":/guide/page_fr_3.png"};
    for (int i = 0; i < 3; ++i) {
        m_PagesDe[i] = QImage(QString::fromLatin1(de[i]));
        m_PagesFr[i] = QImage(QString::fromLatin1(fr[i]));
        m_PagesOther[i] = QImage(QString::fromLatin1(other[i]));
    }
    m_Logo = QImage(QStringLiteral(":/guide/logo.png"));
    // A slide offset of the full width means that no slide is in progress and the page is fully in
    // place.
    m_nSlide = m_pPicture->width();
    checkIndicator(0);
    // These controls belong to the guide pages and stay hidden until launch shows them.
    for (QWidget* w : {static_cast<QWidget*>(m_pLeft), static_cast<QWidget*>(m_pRight),
                       static_cast<QWidget*>(m_pStep), static_cast<QWidget*>(m_pIndicators[0]),
                       static_cast<QWidget*>(m_pIndicators[1]), static_cast<QWidget*>(m_pIndicators[2])})
        w->hide();
    layoutControls();
    relabel();
}

// Returns 1.0 if the design fits into 80 % of the screen, otherwise the smaller of the two ratios.
// A design of 800 x 500 on a screen of 800 x 600 has 640 x 480 available, so min(0.8, 0.96) gives
// 0.8.
double CSplashScreen::scaleFor(int designedWidth, int designedHeight, int screenWidth, int screenHeight)
{
    const int w80 = screenWidth * 8 / 10;
    const int h80 = screenHeight * 8 / 10;
    // The longer side is compared with the designed width and the shorter with the designed
    // height, whichever way the screen is turned.
    const int a = qMax(w80, h80);
    const int b = qMin(w80, h80);
    if (a >= designedWidth && b >= designedHeight)
        return 1.0;
    return qMin(static_cast<double>(a) / designedWidth, static_cast<double>(b) / designedHeight);
}

void CSplashScreen::scaleToScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the designed size stays.
    if (!screen)
        return;
    const QSize size = screen->size();
    const double scale = scaleFor(kDesignedWidth, kDesignedHeight, size.width(), size.height());
    if (scale >= 1.0)
        return;
    m_fXScale = m_fYScale = scale;
    applog::write("m_fXScale=%1.5f, m_fYScale=%1.5f  \n", m_fXScale, m_fYScale);
    resize(static_cast<int>(kDesignedWidth * scale), static_cast<int>(kDesignedHeight * scale));
    const QList<QWidget*> controls = {m_pClose,         m_pLaunch, m_pIndicators[0], m_pIndicators[1],
                                      m_pIndicators[2], m_pLeft,   m_pRight,         m_pStep,
                                      m_pDontShow,      m_pPicture};
    // Each control is scaled from its present geometry, so a second call would shrink the controls
    // again, while the window itself is sized from the constants.
    for (int i = 0; i < controls.size(); ++i) {
        QWidget* c = controls.at(i);
        const QRect r = c->geometry();
        c->setGeometry(static_cast<int>(r.x() * scale), static_cast<int>(r.y() * scale),
                       static_cast<int>(r.width() * scale), static_cast<int>(r.height() * scale));
        applog::write("control=%d  x=%d   rc.left=%d  (rc.left-x)=%d \n", i, x(), x() + c->x(), c->x());
    }
}

// Places everything below the picture from the controls' current sizes, so it has to run after
// each change of text, size or mode.
void CSplashScreen::layoutControls()
{
    const QRect frame = m_pPicture->geometry();
    // QRect::bottom() is the last row inside the frame, so the strip below starts one further
    // down. m is half the strip's height, rounded up: 45 for 90 pixels, 46 for 91.
    const int m = (height() - frame.bottom() - 1 + 1) / 2;
    const int c = frame.center().x();
    const int row = frame.bottom() + 1 + m;
    auto centreAt = [](QWidget* w, int x, int y) { w->move(x - w->width() / 2, y - w->height() / 2); };
    if (m_bGuideMode) {
        // The arrows and indicators sit a third of m below the frame, which leaves the middle of
        // the strip to the buttons. With c = 359 the indicators are centred at 339, 359 and 379,
        // the arrows at 289 and 429.
        const int top = frame.bottom() + 1 + m / 3;
        centreAt(m_pIndicators[1], c, top);
        centreAt(m_pIndicators[0], c - kIndicatorDistance / 2, top);
        centreAt(m_pIndicators[2], c + kIndicatorDistance / 2, top);
        centreAt(m_pLeft, c - kArrowDistance / 2, top);
        centreAt(m_pRight, c + kArrowDistance / 2, top);
    }
    // The check box on the left, the close button in the middle and the launch button or the
    // step label on the right. Texts longer than the designed widths (German, French) move the
    // close button aside, and when the three do not fit in one row the check box takes the
    // bottom of the strip.
    QWidget* right = m_bGuideMode ? static_cast<QWidget*>(m_pStep) : m_pLaunch;
    constexpr int gap = 8;
    right->move(frame.right() + 1 - right->width(), row - right->height() / 2);
    // At the designed sizes the start page needs 240 + 200 + 200 + 16 = 656 of 700 pixels, so one
    // row is enough.
    const bool oneRow = m_pDontShow->width() + m_pClose->width() + right->width() + 2 * gap <= frame.width();
    // On the guide pages the arrows hold the top of the strip.
    const int buttonRow = oneRow || m_bGuideMode ? row : frame.bottom() + 1 + 2 * m / 3;
    if (!m_bGuideMode)
        right->move(right->x(), buttonRow - right->height() / 2);
    const int leftEnd = oneRow ? frame.left() + m_pDontShow->width() + gap : frame.left();
    // The close button is centred unless a neighbour is in the way. At the designed sizes the
    // limits are 10 + 240 + 8 = 258 and 510 - 8 - 200 = 302, and the centred position 259 lies
    // between them.
    const int closeX = qBound(leftEnd, c - m_pClose->width() / 2, right->x() - gap - m_pClose->width());
    m_pClose->move(closeX, buttonRow - m_pClose->height() / 2);
    // In the case of two rows the check box is measured from the window's bottom edge, half a gap
    // above it.
    const int boxRow = oneRow ? row : height() - m_pDontShow->height() / 2 - gap / 2;
    m_pDontShow->move(frame.left(), boxRow - m_pDontShow->height() / 2);
}

void CSplashScreen::showAgain()
{
    m_bClosed = false;
    show();
    raise();
}

// Also called by the constructor for the first texts. The texts are set before the sizes are
// fitted because sizeHint depends on them, and the layout comes after both.
void CSplashScreen::relabel()
{
    setWindowTitle(uiText(IDS_SHORT_HELP));
    m_pClose->setText(uiText(IDS_CLOSE_SHORTHELP));
    m_pLaunch->setText(uiText(IDS_SPLASH_GOTOHELP));
    m_pDontShow->setText(uiText(IDS_SPLASH_DONTSHOW));
    m_pStep->setText(stepText());
    m_pLeft->setAccessibleName(uiTextByName("GUIDE_PREVIOUS"));
    m_pRight->setAccessibleName(uiTextByName("GUIDE_NEXT"));
    for (int i = 0; i < 3; ++i)
        m_pIndicators[i]->setAccessibleName(
            uiTextByName("GUIDE_PAGE").replace(QStringLiteral("%d"), QString::number(i + 1)));
    describePicture();
    // Each control at least as large as its text in this language needs.
    const auto fit = [this](QWidget* w, int designedWidth, int designedHeight) {
        const QSize designed(static_cast<int>(designedWidth * m_fXScale),
                             static_cast<int>(designedHeight * m_fYScale));
        // The size comes from the hint and the designed minimum, not from the current size, so a
        // control widened by a long text shrinks again with a shorter one.
        w->resize(w->sizeHint().expandedTo(designed));
    };
    fit(m_pClose, kButtonWidth, kButtonHeight);
    fit(m_pLaunch, kButtonWidth, kButtonHeight);
    fit(m_pDontShow, kCheckWidth, kCheckHeight);
    fit(m_pStep, kStepWidth, kCheckHeight);
    layoutControls();
    m_pPicture->update();
}

QString CSplashScreen::stepText() const
{
    // Filled by hand, so a translation with other placeholders cannot break the formatting.
    QString text = uiText(IDS_SPLASH_STEPS);
    // Each pass fills the first %d that is left, so the page number goes in before the total. With
    // m_nStep 1 a text "%d / %d" becomes "2 / 3"; a missing placeholder is skipped.
    for (const int value : {m_nStep % 3 + 1, 3}) {
        const qsizetype at = text.indexOf(QStringLiteral("%d"));
        if (at >= 0)
            text.replace(at, 2, QString::number(value));
    }
    return text;
}

// The index must be 0 to 2. The language is asked for on each call, so after a switch the next
// repaint already shows the other pages; languages other than German and French get the third set.
const QImage& CSplashScreen::pageImage(int index) const
{
    const std::string language = currentLanguage();
    if (language == "deu")
        return m_PagesDe[index];
    return language == "fra" ? m_PagesFr[index] : m_PagesOther[index];
}

void CSplashScreen::describePicture()
{
    // What the picture shows, for a screen reader: the page's title and its steps as plain text.
    if (!m_bGuideMode) {
        m_pPicture->setAccessibleName(uiText(IDS_SHORT_HELP));
        m_pPicture->setAccessibleDescription(QStringLiteral("Velora Studio"));
        return;
    }
    // The string names count from 1, so page 0 reads GUIDE_PAGE1_TITLE. The local variable hides
    // the method page(), hence this->.
    const QByteArray page = QByteArray::number(this->page() + 1);
    m_pPicture->setAccessibleName(uiTextByName(("GUIDE_PAGE" + page + "_TITLE").constData()));
    m_pPicture->setAccessibleDescription(uiTextByName(("GUIDE_PAGE" + page + "_STEPS").constData()));
}

// Switches from the start page to the guide pages. The mode is set before layoutControls and
// describePicture, which both branch on it.
void CSplashScreen::launch()
{
    m_pLaunch->hide();
    m_pLaunch->setEnabled(false);
    m_bGuideMode = true;
    for (QWidget* w : {static_cast<QWidget*>(m_pLeft), static_cast<QWidget*>(m_pRight),
                       static_cast<QWidget*>(m_pStep), static_cast<QWidget*>(m_pIndicators[0]),
                       static_cast<QWidget*>(m_pIndicators[1]), static_cast<QWidget*>(m_pIndicators[2])})
        w->show();
    layoutControls();
    // The first guide page has no predecessor, so it appears in place without sliding.
    m_OldPage = QImage();
    m_nSlide = m_pPicture->width();
    m_pStep->setText(stepText());
    describePicture();
    m_pPicture->update();
}

// Returns -1 if no indicator is checked.
int CSplashScreen::checkedIndicator() const
{
    for (int i = 0; i < 3; ++i)
        if (m_pIndicators[i]->isChecked())
            return i;
    return -1;
}

void CSplashScreen::checkIndicator(int index)
{
    // Radio buttons with the same parent exclude each other, so checking the one at index also
    // unchecks the previous one.
    for (int i = 0; i < 3; ++i)
        m_pIndicators[i]->setChecked(i == index);
}

void CSplashScreen::next()
{
    // m_nStep keeps growing past 2 and is reduced modulo 3 where it is used. From step 2 the first
    // indicator is checked, m_nStep becomes 3 and the step text shows 1 again.
    checkIndicator((m_nStep + 1) % 3);
    // The old image must be taken before m_nStep changes, or the slide would show the new page
    // twice.
    m_OldPage = pageImage(page());
    ++m_nStep;
    showPage(0);
}

void CSplashScreen::previous()
{
    // Step 0 is handled separately because -1 % 3 is -1 in C++; both the indicator and m_nStep
    // wrap to 2.
    checkIndicator(m_nStep == 0 ? 2 : (m_nStep - 1) % 3);
    m_OldPage = pageImage(page());
    m_nStep = m_nStep - 1 == -1 ? 2 : m_nStep - 1;
    showPage(1);
}

// Direction 0 is used by next and 1 by previous; it selects the side from which drawGuide brings
// in the page. m_nStep and m_OldPage must already be set.
void CSplashScreen::showPage(int direction)
{
    m_nDirection = static_cast<unsigned char>(direction);
    m_pStep->setText(stepText());
    describePicture();
    // The page slides in only while the mouse is over the window; otherwise it is there at once.
    m_bCursorInside = rect().contains(mapFromGlobal(QCursor::pos())) && isVisible();
    if (m_bCursorInside) {
        m_nSlide = 0;
        // Starting a running timer restarts it, so turning the page during a slide begins a new
        // slide from 0.
        m_Slide.start();
    } else {
        // If a slide is still running, the full width makes the timer stop itself on its next
        // tick.
        m_nSlide = m_pPicture->width();
        m_pPicture->update();
    }
}

void CSplashScreen::closeEvent(QCloseEvent* event)
{
    // Closing hides the window; it comes back unchanged from the Help menu.
    m_bClosed = true;
    hide();
    // An ignored close event keeps Qt from closing the widget itself, so hide() above is what
    // takes it off the screen.
    event->ignore();
}
