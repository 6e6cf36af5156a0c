#include "XDriver.h"

#include "WindowSearch.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

#include <chrono>
#include <stdexcept>

namespace {

constexpr int POLL_MS = 20;  ///< longest wait for the server between looks at the program

// The program's windows come and go while we talk about them; a request on a
// window that just went fails harmlessly, so errors are ignored, not fatal.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

XDriver::XDriver() {
    display = XOpenDisplay(nullptr);
    if (!display) throw std::runtime_error("cannot open the X display (is DISPLAY set?)");
    int eventBase, errorBase, major, minor;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
        XCloseDisplay(display);
        throw std::runtime_error("the X server has no XTest extension");
    }
    XSetErrorHandler(ignoreXError);
    root = DefaultRootWindow(display);
    wmProtocols = XInternAtom(display, "WM_PROTOCOLS", False);
    wmDeleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    netWmPing = XInternAtom(display, "_NET_WM_PING", False);
    // Ping answers go to the root window; so do the unmaps of top-level windows.
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
}

XDriver::~XDriver() {
    XCloseDisplay(display);
}

Rect XDriver::screen() const {
    int s = DefaultScreen(display);
    return {0, 0, DisplayWidth(display, s), DisplayHeight(display, s)};
}

bool XDriver::geometry(Window window, Rect& where) {
    XWindowAttributes attributes;
    Window child;
    if (!XGetWindowAttributes(display, window, &attributes)) return false;
    if (!XTranslateCoordinates(display, window, root, 0, 0, &where.x, &where.y, &child)) return false;
    where.width = attributes.width;
    where.height = attributes.height;
    return true;
}

void XDriver::watch(Window window) {
    pump();
    watched = window;
    watchedGone = false;
    dialogList.clear();
    focused = None;
}

void XDriver::forgetDialog(Window window) {
    for (auto it = dialogList.begin(); it != dialogList.end(); ++it)
        if (it->id == window) {
            dialogList.erase(it);
            return;
        }
}

// Only when it changes: the toolkit sees a focus change as an event of its own.
void XDriver::focus(Window window) {
    if (window == focused) return;
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    focused = window;
}

// Read everything queued: ping answers, dialogs coming and going, the end of
// the watched window. Tool tips are override-redirect and not counted.
void XDriver::pump() {
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        Rect where;
        switch (event.type) {
        case ClientMessage:
            if (event.xclient.message_type == wmProtocols &&
                static_cast<Atom>(event.xclient.data.l[0]) == netWmPing)
                lastPong = event.xclient.data.l[1];
            break;
        case MapNotify:
            if (watched != None && event.xmap.window != watched && !event.xmap.override_redirect &&
                geometry(event.xmap.window, where)) {
                forgetDialog(event.xmap.window);
                dialogList.push_back({event.xmap.window, where});
            }
            break;
        case UnmapNotify:
            if (event.xunmap.window == watched) watchedGone = true;
            forgetDialog(event.xunmap.window);
            break;
        case DestroyNotify:
            if (event.xdestroywindow.window == watched) watchedGone = true;
            forgetDialog(event.xdestroywindow.window);
            break;
        }
    }
}

// The toolkit answers _NET_WM_PING from its event loop, so the answer proves
// that the program has handled everything injected before it.
bool XDriver::ping(Window window, int timeoutMs, const std::function<bool()>& alive) {
    const long token = ++pingToken;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = wmProtocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(netWmPing);
    event.xclient.data.l[1] = token;
    event.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        pump();
        if (lastPong == token) return true;
        if (watchedGone || !alive() || std::chrono::steady_clock::now() >= deadline) return false;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, POLL_MS);
    }
}

// WM_DELETE_WINDOW to each: a modal dialog closes first, then the main window.
void XDriver::closeTopLevels() {
    for (Window window : clientWindows(display)) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = wmProtocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(wmDeleteWindow);
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
    }
    XFlush(display);
}

void XDriver::moveTo(int x, int y) {
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
    ++injectedCount;
}

void XDriver::button(unsigned number, bool press) {
    XTestFakeButtonEvent(display, number, press ? True : False, CurrentTime);
    ++injectedCount;
}

bool XDriver::key(unsigned long keysym, bool press) {
    KeyCode code = XKeysymToKeycode(display, keysym);
    if (code == 0) return false;
    XTestFakeKeyEvent(display, code, press ? True : False, CurrentTime);
    ++injectedCount;
    return true;
}

void XDriver::sync() {
    XSync(display, False);
    pump();
}
