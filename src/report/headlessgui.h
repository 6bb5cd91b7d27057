#pragma once
#include <memory>

class QGuiApplication;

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
    std::unique_ptr<QGuiApplication> m_pApp;
};
