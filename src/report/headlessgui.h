#pragma once
#include <array>
#include <memory>

class QGuiApplication;
class QTemporaryDir;

// The Qt Gui application that fonts and the PDF writer need, for programs that have none (the
// command-line tool): made on the offscreen platform, so that no display is asked for, and
// ended with this object. Where an application exists already, nothing is made.
class CHeadlessGui {
public:
    CHeadlessGui();
    ~CHeadlessGui();
    CHeadlessGui(const CHeadlessGui&) = delete;
    CHeadlessGui& operator=(const CHeadlessGui&) = delete;

private:
    // Qt asks for a runtime folder and warns on standard error where the session has none (a
    // server, a build job); the application then gets a private one for its lifetime.
    std::unique_ptr<QTemporaryDir> m_pRuntimeDir;
    // The application keeps its arguments for its whole life and takes the options it knows out
    // of them, so each application gets its own.
    int m_nArgc = 0;
    std::array<char*, 4> m_Argv{};
    std::unique_ptr<QGuiApplication> m_pApp;
};
