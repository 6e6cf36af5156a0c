// The X side of the drivers of the real program (monkey, stress): follows the
// program's windows, injects pointer and key events through the XTest
// extension, and checks that the program still answers (a _NET_WM_PING round
// trip through its event loop). Windows are found with WindowSearch.h.
#ifndef PLIMO_TESTS_XDRIVER_H
#define PLIMO_TESTS_XDRIVER_H

#include <X11/Xlib.h>

#include <functional>
#include <vector>

/// A rectangle in screen pixels.
struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

/// A top-level window of the program and where it is.
struct TopLevel {
    Window id = None;
    Rect where;
};

/// One connection to the display in $DISPLAY with XTest on it.
class XDriver {
public:
    /// Opens the display; throws std::runtime_error without one or without XTest.
    XDriver();
    ~XDriver();
    XDriver(const XDriver&) = delete;
    XDriver& operator=(const XDriver&) = delete;

    /// The connection, for the window search (its errors are ignored).
    Display* connection() const { return display; }
    /// The whole screen.
    Rect screen() const;
    /// Where `window` is on the screen; false if it no longer exists.
    bool geometry(Window window, Rect& where);
    /// True once `window` has been unmapped or destroyed (seen since `watch`).
    bool gone() const { return watchedGone; }
    /// Starts watching `window` for its end; clears `gone` and forgets other windows.
    void watch(Window window);
    /// The other top-level windows mapped since `watch` (dialogs), newest last.
    const std::vector<TopLevel>& dialogs() const { return dialogList; }
    /// Gives `window` the keyboard focus, as a window manager does on a click.
    void focus(Window window);

    /// Sends a ping to `window` and waits up to `timeoutMs` for the program to
    /// answer it; gives up early when `alive` returns false or the window goes.
    bool ping(Window window, int timeoutMs, const std::function<bool()>& alive);
    /// Asks every mapped top-level window to close, as a window manager would.
    void closeTopLevels();

    /// Moves the pointer to (x, y) on the screen.
    void moveTo(int x, int y);
    /// Presses or releases pointer button 1 ... 5 (4 and 5 turn the wheel).
    void button(unsigned number, bool press);
    /// Presses or releases the key that gives `keysym`; false if no key does.
    bool key(unsigned long keysym, bool press);
    /// Waits until the server has handled everything sent, then reads what came back.
    void sync();
    /// Fake input events sent so far.
    long injected() const { return injectedCount; }

private:
    void pump();
    void forgetDialog(Window window);

    Display* display = nullptr;
    Window root = None;
    Atom wmProtocols = None;
    Atom wmDeleteWindow = None;
    Atom netWmPing = None;
    Window watched = None;
    bool watchedGone = false;
    std::vector<TopLevel> dialogList;
    Window focused = None;
    long pingToken = 0;
    long lastPong = -1;
    long injectedCount = 0;
};

#endif
