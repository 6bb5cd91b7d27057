/*
 * Lets the user choose widget style, colour variant and navigation button style, and puts that
 * choice into effect. The static apply does the work and needs no dialog: it sets style and
 * palette, stores the values and updates the navigation pane if a main frame exists. The dialog
 * fills its controls from the settings and passes their positions back to apply.
 */
#include "ui/frame/lookdialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QStyleFactory>

#include "strings/stringids.h"
#include "ui/app/appsettings.h"
#include "ui/app/uitext.h"
#include "ui/frame/mainframe.h"
#include "ui/frame/navigationpane.h"
#include "ui/frame/veloraapp.h"

namespace {
// Window and button colours of the four colour variants: blue, graphite, silver, aqua.
const QColor kVariants[4] = {QColor(0xDB, 0xE5, 0xF1), QColor(0xC9, 0xCB, 0xCE), QColor(0xE8, 0xEA, 0xEE),
                             QColor(0xD8, 0xEC, 0xEE)};

// Only look 0 asks for the "Windows" style, and only if Qt has it; the other cases get "Fusion".
QString styleFor(int look)
{
    const QStringList keys = QStyleFactory::keys();
    if (look == 0 && keys.contains(QStringLiteral("Windows")))
        return QStringLiteral("Windows");
    return QStringLiteral("Fusion");
}
} // namespace

bool CLookDialog::navigationPane2003(int appLook, int outlookBar2003)
{
    // Look 3 is accepted here although apply draws it as look 2, because the caller passes the
    // value as given and not the limited one.
    return appLook >= 1 && appLook <= 3 && outlookBar2003 != 0;
}

void CLookDialog::apply(int appLook, int style2007, int outlookBar2003)
{
    // Only the drawing uses the limited value: an appLook of 7 is drawn as 2, but 7 itself is
    // stored below.
    const int look = appLook >= 0 && appLook <= 2 ? appLook : 2;
    QApplication::setStyle(QStyleFactory::create(styleFor(look)));
    // The style must be set before this, as the palette comes from it. Starting from the standard
    // palette also drops the colours of an earlier variant.
    QPalette palette = QApplication::style()->standardPalette();
    if (look == 2) {
        // The variant is an index into four colours, so a value outside 0 to 3 falls back to index
        // 1.
        const QColor face = kVariants[style2007 >= 0 && style2007 <= 3 ? style2007 : 1];
        palette.setColor(QPalette::Window, face);
        palette.setColor(QPalette::Button, face);
    }
    QApplication::setPalette(palette);
    CAppSettings().setLook(appLook, style2007, outlookBar2003);
    // Without an application object or main frame the look is still applied and stored; only the
    // pane update is skipped.
    if (CVeloraApp* app = CVeloraApp::instance(); app && app->mainFrame())
        app->mainFrame()->navigationPane()->setFlatButtons(navigationPane2003(appLook, outlookBar2003));
}

CLookDialog::CLookDialog(QWidget* parent)
    : QDialog(parent), m_pLook(new QComboBox(this)), m_pVariant(new QComboBox(this)),
      m_pOutlook(new QCheckBox(this))
{
    setWindowTitle(uiText(IDS_APP_LOOK).remove(QLatin1Char('&')));
    // The order of the items is part of the contract: an item's position is the number that apply
    // receives and the settings keep.
    for (unsigned id : {IDS_LOOK_CLASSIC, IDS_LOOK_PLAIN, IDS_LOOK_COLOURED})
        m_pLook->addItem(uiText(id));
    for (unsigned id : {IDS_LOOK_BLUE, IDS_LOOK_GRAPHITE, IDS_LOOK_SILVER, IDS_LOOK_AQUA})
        m_pVariant->addItem(uiText(id));
    m_pOutlook->setText(uiText(IDS_LOOK_FLATBUTTONS));
    CAppSettings settings;
    // Keeps the index within the list, so a stored 5 selects entry 2 rather than nothing.
    m_pLook->setCurrentIndex(qBound(0, settings.appLook(), 2));
    m_pVariant->setCurrentIndex(qBound(0, settings.style2007(), 3));
    m_pOutlook->setChecked(settings.outlookBar2003() != 0);
    // Set by hand once, since the signal is connected only after the index has been chosen.
    m_pVariant->setEnabled(m_pLook->currentIndex() == 2);
    connect(m_pLook, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_pVariant->setEnabled(index == 2); });

    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    buttons->button(QDialogButtonBox::Ok)->setText(uiText(IDS_BTN_OK));
    buttons->button(QDialogButtonBox::Cancel)->setText(uiText(IDS_BTN_CANCEL));
    buttons->button(QDialogButtonBox::Apply)->setText(uiText(IDS_BTN_APPLY));
    // OK applies before it closes the dialog, whereas the Apply button calls the same method and
    // leaves it open.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        applyChoice();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, &CLookDialog::applyChoice);

    auto* form = new QFormLayout(this);
    form->addRow(uiText(IDS_LOOK_STYLE), m_pLook);
    form->addRow(uiText(IDS_LOOK_COLOUR), m_pVariant);
    form->addRow(m_pOutlook);
    form->addRow(buttons);
}

void CLookDialog::applyChoice()
{
    // The variant is passed even while its box is disabled, so it stays stored for a later return
    // to the coloured look.
    apply(m_pLook->currentIndex(), m_pVariant->currentIndex(), m_pOutlook->isChecked() ? 1 : 0);
}
