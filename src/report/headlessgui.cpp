/*
 * Sets up a Qt Gui application with its own arguments and, if needed, a temporary runtime folder.
 * The environment variable must be set before the application is constructed.
 */
#include "report/headlessgui.h"

#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

char g_szProgram[] = "velora";
char g_szPlatformOption[] = "-platform";
char g_szPlatform[] = "offscreen";

const char* const kRuntimeVariable = "XDG_RUNTIME_DIR";

} // namespace

CHeadlessGui::CHeadlessGui()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty(kRuntimeVariable)) {
        // A temporary folder is made readable by its owner only, as a runtime folder must be.
        auto folder = std::make_unique<QTemporaryDir>();
        if (folder->isValid()) {
            qputenv(kRuntimeVariable, QFile::encodeName(folder->path()));
            m_pRuntimeDir = std::move(folder);
        }
    }
    m_Argv = {g_szProgram, g_szPlatformOption, g_szPlatform, nullptr};
    m_nArgc = 3;
    m_pApp = std::make_unique<QGuiApplication>(m_nArgc, m_Argv.data());
}

CHeadlessGui::~CHeadlessGui()
{
    // The application ends while its runtime folder still exists. The variable is removed only if
    // this object set it.
    m_pApp.reset();
    if (m_pRuntimeDir)
        qunsetenv(kRuntimeVariable);
}
