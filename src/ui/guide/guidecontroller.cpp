/*
 * Turns requests to the guide into queued calls, which run from the event loop after the caller
 * has returned. The window is created on the first show and reused until closeWindow deletes it.
 */
#include "ui/guide/guidecontroller.h"

#include "ui/guide/splashscreen.h"

CGuideController::CGuideController(bool showAtStart)
{
    if (showAtStart)
        postShow();
}

CGuideController::~CGuideController()
{
    // Called directly, since a queued call would not outlive this object.
    closeWindow();
}

void CGuideController::postShow()
{
    QMetaObject::invokeMethod(this, &CGuideController::show, Qt::QueuedConnection);
}

void CGuideController::postClose()
{
    QMetaObject::invokeMethod(this, &CGuideController::closeWindow, Qt::QueuedConnection);
}

void CGuideController::postRelabel()
{
    QMetaObject::invokeMethod(this, &CGuideController::relabel, Qt::QueuedConnection);
}

void CGuideController::show()
{
    // A window that was shown again keeps its mode and page.
    if (!m_pWindow)
        m_pWindow = new CSplashScreen();
    m_pWindow->showAgain();
}

void CGuideController::closeWindow()
{
    // Deleting clears the QPointer, so a later show builds a new window; with no window this
    // deletes null, which does nothing.
    delete m_pWindow.data();
}

void CGuideController::relabel()
{
    if (m_pWindow)
        m_pWindow->relabel();
}

CSplashScreen* CGuideController::window() const
{
    return m_pWindow;
}
