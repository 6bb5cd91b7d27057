#pragma once
#include <optional>

// The states of the three lock keys, for the status bar.
struct LockKeyStates {
    bool caps = false;
    bool num = false;
    bool scroll = false;
    bool operator==(const LockKeyStates&) const = default;
};

// Reads the lock keys from the window system. On X11 the X server's keyboard indicators are
// asked (also when the program draws off screen, as long as a display is set); Qt itself does
// not tell them. Where they cannot be read (no display, Wayland), the result is empty.
std::optional<LockKeyStates> readLockKeyStates();
