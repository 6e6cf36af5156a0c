// The one window search of everything that drives the real program (the C++
// drivers directly, the shell tests, the Wine trial and the package check
// through plimo_probe): windows found by their title, a POSIX extended regular
// expression as xdotool takes; with or without a window manager; windows that
// were on the display before a start left out. Windows come and go while they
// are looked at: the display's error handler must let BadWindow pass.
#ifndef PLIMO_TESTS_WINDOWSEARCH_H
#define PLIMO_TESTS_WINDOWSEARCH_H

#include <X11/Xlib.h>

#include <functional>
#include <string>
#include <vector>

/// The pattern of the main window's title (app/WindowTitle.h), whole and exact.
std::string mainTitlePattern();

/// `text` as a pattern that matches exactly it.
std::string exactPattern(const std::string& text);

/// The title of `window`: _NET_WM_NAME (UTF-8), else WM_NAME; empty if it has none.
std::string windowTitle(Display* display, Window window);

/// The mapped top-level windows of the programs on the display, topmost first:
/// the root's children, or under a window manager the window it framed in
/// each. Windows of no title are left out; so are pop-ups (override-redirect).
std::vector<Window> clientWindows(Display* display);

/// Those of clientWindows whose title matches `pattern`; throws
/// std::invalid_argument for a pattern that does not compile.
std::vector<Window> findWindows(Display* display, const std::string& pattern);

/// How a wait for a window ended.
enum class WindowWait { FOUND, ENDED, TIMED_OUT };

/// Waits up to `timeoutMs` milliseconds for a window whose title matches
/// `pattern` and which is not in `before`; stops early when `alive` says the
/// program that should show it has ended. Sets `window` when found.
WindowWait waitForWindow(Display* display, const std::string& pattern, const std::vector<Window>& before,
                         const std::function<bool()>& alive, int timeoutMs, Window& window);

#endif
