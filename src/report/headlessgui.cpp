#include "report/headlessgui.h"

#include <QGuiApplication>

namespace {

// QGuiApplication keeps references to its arguments for its whole life.
int g_nArgc = 3;
char g_szProgram[] = "velora";
char g_szPlatformOption[] = "-platform";
char g_szPlatform[] = "offscreen";
char* g_Argv[] = {g_szProgram, g_szPlatformOption, g_szPlatform, nullptr};

} // namespace

CHeadlessGui::CHeadlessGui()
{
    if (!QCoreApplication::instance())
        m_pApp = std::make_unique<QGuiApplication>(g_nArgc, g_Argv);
}

CHeadlessGui::~CHeadlessGui() = default;
