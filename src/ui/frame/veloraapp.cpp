/*
 * Builds the application step by step, takes it down again in an order that respects its
 * dependencies, and runs the application-wide commands. A language switch starts in SetLanguage:
 * the string database changes first, then the guide gets a posted request, and the main window is
 * relabelled directly. The frame and the guide do not exist until InitInstance creates them, so
 * SetLanguage tests both pointers and can run before either is there.
 */
#include "ui/frame/veloraapp.h"

#include <cmath>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QStandardPaths>

#include "model/nodecoordinates.h"
#include "model/veloradoc.h"
#include "strings/localizedstring.h"
#include "strings/stringids.h"
#include "strings/xmldbase.h"
#include "ui/app/applog.h"
#include "ui/app/appsettings.h"
#include "ui/app/uitext.h"
#include "ui/frame/aboutbox.h"
#include "ui/frame/filecommands.h"
#include "ui/frame/lookdialog.h"
#include "ui/frame/mainframe.h"
#include "ui/guide/guidecontroller.h"
#include "ui/widgets/prompts.h"

namespace {
CVeloraApp* g_pApp = nullptr;

// Points to pixels with the screen's vertical resolution, as a cell height.
int pointsToPixels(int points)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    // A point is 1/72 inch: 12 points at 96 dpi give 12 * 96 / 72 = 16 pixels, and 18 points give
    // 24.
    return static_cast<int>(std::lround(points * dpi / 72.0));
}
} // namespace

CVeloraApp::CVeloraApp() : m_pDoc(std::make_unique<CVeloraDoc>())
{
    // instance() returns null before this line and again after the destructor.
    g_pApp = this;
    QCoreApplication::setOrganizationName(QStringLiteral("Norvane AG"));
    QCoreApplication::setApplicationName(QStringLiteral("Velora-Studio"));
}

CVeloraApp::~CVeloraApp()
{
    // This request is only queued, and Qt drops it when its receiver dies. The reset below closes
    // the window, through the controller's destructor.
    if (m_pGuide)
        m_pGuide->postClose();
    m_pGuide.reset();
    // The frame was built on a reference to the document, so it goes first; m_pDoc lives until the
    // members are destroyed. The log and the string database are released after both windows are
    // gone.
    m_pFrame.reset();
    applog::close();
    stringDatabase().ReleaseDatabase();
    g_pApp = nullptr;
}

CVeloraApp* CVeloraApp::instance()
{
    return g_pApp;
}

void CVeloraApp::InitInstance(const QString& startupDocument, bool showGuide)
{
    CAppSettings settings;
    // The languages the string database has texts for; any other stored code starts in English.
    m_strLang = settings.lang().toLower();
    if (m_strLang != QLatin1String("deu") && m_strLang != QLatin1String("eng")
        && m_strLang != QLatin1String("fra"))
        m_strLang = QStringLiteral("eng");
    SetLanguage(m_strLang);

    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!base.isEmpty()) {
        m_strAppData = QDir(base).filePath(QStringLiteral("Norvane AG/Velora"));
        QDir().mkpath(m_strAppData);
    }
    applog::open(m_strAppData);

    QFont regular(QStringLiteral("Tahoma"));
    regular.setPixelSize(pointsToPixels(12));
    QFont bold(QStringLiteral("Tahoma"));
    bold.setPixelSize(pointsToPixels(18));
    bold.setWeight(QFont::Black);
    m_Fonts.set(regular, bold);

    m_strStartupDocument = startupDocument;
    m_pFrame = std::make_unique<CMainFrame>(*m_pDoc);
    m_pFrame->show();
    applyLook();
    // The call further up ran without a frame, so this one gives the new window its texts and
    // command states. The guide is created later and reads its texts in the current language.
    SetLanguage(m_strLang);
    m_AboutPicture = QImage(QStringLiteral(":/icons/about.png"));

    m_pGuide = std::make_unique<CGuideController>(showGuide && settings.showSplash());
}

void CVeloraApp::reportStringDatabaseError(QWidget* parent)
{
    if (const QString error = stringDatabaseError(); !error.isEmpty())
        prompts::message(parent, error);
}

void CVeloraApp::SetLanguage(const QString& code)
{
    const LanguageSwitch result = ::SetLanguage(code.toStdString());
    // During start-up the frame is still null, and the message then has no parent window.
    if (!result.loaded)
        reportStringDatabaseError(m_pFrame.get());
    m_strLang = code;
    CAppSettings().setLang(code);
    if (m_pGuide)
        m_pGuide->postRelabel();
    if (m_pFrame) {
        m_pFrame->relabel(result.changed);
        m_pFrame->refreshCommandStates();
    }
}

void CVeloraApp::showAbout()
{
    CAboutBox box(m_pFrame.get());
    box.exec();
}

void CVeloraApp::showLookDialog()
{
    CLookDialog dialog(m_pFrame.get());
    dialog.exec();
}

void CVeloraApp::showGuideFromHelp()
{
    CAppSettings().setShowSplash(true);
    // A new controller already posts a show request, so the window gets two; the second finds it
    // existing and only shows it again.
    if (!m_pGuide)
        m_pGuide = std::make_unique<CGuideController>(true);
    m_pGuide->postShow();
}

void CVeloraApp::exportNodeCoordinates()
{
    // Without a frame the network counts as missing, which ends in the same message as a network
    // without nodes.
    CNetwork* network = m_pFrame ? m_pDoc->GetCurrentNetwork() : nullptr;
    if (!network || network->nodeCount() == 0) {
        prompts::message(m_pFrame.get(), uiText(IDS_NONODES));
        return;
    }
    // The usual name in the data folder is proposed; the planner sees where it goes.
    const QString path =
        prompts::saveFileName(m_pFrame.get(), uiText(MY_IDS_SAVEFILECOPY),
                              QDir(m_strAppData).filePath(QString::fromLatin1(kNodeCoordinatesFileName)),
                              QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty())
        return;
    // A failed export ends in the error's own text and returns, so the saved message appears only
    // after a write that did not throw.
    try {
        ::exportNodeCoordinates(*network, QFile::encodeName(path).toStdString());
    } catch (const std::exception& error) {
        prompts::message(m_pFrame.get(), QString::fromLocal8Bit(error.what()));
        return;
    }
    prompts::message(m_pFrame.get(), uiText(IDS_FILESAVED).replace(QStringLiteral("%s"), path),
                     QMessageBox::Information);
}

void CVeloraApp::applyLook()
{
    CAppSettings settings;
    CLookDialog::apply(settings.appLook(), settings.style2007(), settings.outlookBar2003());
}
