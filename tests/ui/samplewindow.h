#pragma once
// The real window with the sample project opened from the command line, for the tests that drive
// it as a planner does. A test class derives from QObject and from this, and calls openSampleWindow
// from its initTestCase and closeSampleWindow from its cleanupTestCase.
#include <QTemporaryDir>

#include "../map/maptestsupport.h"
#include "map/mapview.h"
#include "model/veloradoc.h"
#include "ui/frame/mainframe.h"
#include "ui/frame/veloraapp.h"
#include "ui/widgets/prompts.h"

inline const QString kSampleProject = QStringLiteral(VELORA_SOURCE_DIR "/examples/town.rfp");
inline const QString kSampleDIFile = QStringLiteral(VELORA_SOURCE_DIR "/examples/town_DAG.csv");

class CSampleWindow {
protected:
    QTemporaryDir m_Dir;
    CVeloraApp* m_pApp = nullptr;

    CMainFrame& frame() const { return *m_pApp->mainFrame(); }
    CVeloraDoc& doc() const { return m_pApp->document(); }
    CIEView& planning() const { return *frame().planningMap(); }
    QVariant js(const QString& script) const { return runJs(planning(), script); }

    // Offline map settings in a folder of the test's own, prompts recorded instead of shown; the
    // project is opened once the planning page has loaded.
    void openSampleWindow()
    {
        useOfflineMapSettings(m_Dir);
        prompts::setQuiet(true);
        m_pApp = new CVeloraApp;
        m_pApp->InitInstance(kSampleProject, false);
        frame().resize(1280, 860);
    }
    void closeSampleWindow() { delete m_pApp; }
};
