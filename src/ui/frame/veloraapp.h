#pragma once
#include <memory>

#include <QImage>
#include <QObject>
#include <QString>

#include "ui/app/uifonts.h"

class CGuideController;
class CMainFrame;
class CVeloraDoc;
class QWidget;

// The application object: settings, language, log file, shared fonts, the document and the main
// window, the quick start guide, and the commands that belong to the application (About, look,
// node coordinates export).
class CVeloraApp : public QObject {
    Q_OBJECT
public:
    CVeloraApp();
    ~CVeloraApp() override;
    static CVeloraApp* instance();

    // The start-up sequence: language, log file, fonts, document and main window, look, guide.
    // `startupDocument` is opened once the planning map's page has loaded.
    void InitInstance(const QString& startupDocument = QString(), bool showGuide = true);

    QString lang() const { return m_strLang; }
    // Switches the language of every text, stores it, and relabels what exists.
    void SetLanguage(const QString& code);
    // "<application data>/Norvane AG/Velora", created at start.
    QString appDataFolder() const { return m_strAppData; }
    const QFont& regularFont() const { return m_Fonts.regular(); }
    const QFont& boldFont() const { return m_Fonts.bold(); }
    const QImage& aboutPicture() const { return m_AboutPicture; }

    CVeloraDoc& document() const { return *m_pDoc; }
    CMainFrame* mainFrame() const { return m_pFrame.get(); }
    CGuideController* guide() const { return m_pGuide.get(); }

    // The project named on the command line, opened once the planning map's page has loaded.
    QString pendingDocument() const { return m_strStartupDocument; }
    void clearPendingDocument() { m_strStartupDocument.clear(); }

    void showAbout();
    void showLookDialog();
    // Help menu: ShowSplash = 1, then the guide is shown.
    void showGuideFromHelp();
    // Command 32897: writes "nodeCoordinates.csv" (metres east and south of node 0) to the
    // application data folder and names the file in a message.
    void exportNodeCoordinates();
    // The look of the settings AppLook, Style2007 and OutlookBar2003.
    void applyLook();

    // After a load of the string database that failed: its parse error in a message box, if any.
    static void reportStringDatabaseError(QWidget* parent);

    void setFrameDestroyed() { m_bFrameDestroyed = true; }
    bool frameDestroyed() const { return m_bFrameDestroyed; }

private:
    QString m_strLang;
    QString m_strAppData;
    QString m_strStartupDocument;
    CUiFonts m_Fonts;
    QImage m_AboutPicture;
    std::unique_ptr<CVeloraDoc> m_pDoc;
    std::unique_ptr<CMainFrame> m_pFrame;
    std::unique_ptr<CGuideController> m_pGuide;
    bool m_bFrameDestroyed = false;
};
