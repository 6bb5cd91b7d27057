#include "ui/frame/keystate.h"

#if defined(_WIN32)
#include <windows.h>
#elif defined(VELORA_HAVE_X11)
#include <X11/XKBlib.h>
#endif

#if !defined(_WIN32) && defined(VELORA_HAVE_X11)
namespace {
// One connection of our own, kept once it is open: Qt may not talk X at all. Until a display
// answers, every reading tries again, which costs nothing without one.
Display* keyboardDisplay()
{
    static Display* display = nullptr;
    if (!display) {
        int major = XkbMajorVersion;
        int minor = XkbMinorVersion;
        int reason = 0;
        // XkbOpenDisplay sets the connection up for the keyboard extension that the indicator
        // requests need.
        display = XkbOpenDisplay(nullptr, nullptr, nullptr, &major, &minor, &reason);
    }
    return display;
}

bool indicatorOn(Display* display, const char* name)
{
    Bool on = False;
    const Atom atom = XInternAtom(display, name, False);
    return XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr) && on;
}
} // namespace
#endif

std::optional<LockKeyStates> readLockKeyStates()
{
#if defined(_WIN32)
    return LockKeyStates{(GetKeyState(VK_CAPITAL) & 1) != 0, (GetKeyState(VK_NUMLOCK) & 1) != 0,
                         (GetKeyState(VK_SCROLL) & 1) != 0};
#elif defined(VELORA_HAVE_X11)
    Display* display = keyboardDisplay();
    if (!display)
        return std::nullopt;
    return LockKeyStates{indicatorOn(display, "Caps Lock"), indicatorOn(display, "Num Lock"),
                         indicatorOn(display, "Scroll Lock")};
#else
    return std::nullopt;
#endif
}
