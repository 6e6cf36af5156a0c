// Another client (a session manager, a crashed window manager, `xdotool
// windowclose`) may destroy our windows at any moment. Until the toolkit reads
// their DestroyNotify, it and the GL driver go on using them, and the toolkit's
// handler prints a line for every request that fails: a stream on a busy loop.
#include "DeadWindows.h"

#ifndef WIN32
#include <X11/Xlib.h>

namespace {

// GLX errors, counted from the extension's first error code.
constexpr int GLX_BAD_DRAWABLE = 2;
constexpr int GLX_BAD_CURRENT_WINDOW = 5;
constexpr int GLX_BAD_WINDOW = 12;
constexpr int NO_GLX = -1;

FXApp* errorApp = nullptr;             ///< whose windows are known
XErrorHandler toolkitHandler = nullptr;
int glxFirstError = NO_GLX;
bool strayReported = false;            ///< an error about an unknown dead window was printed

// The error says that a window or drawable does not exist.
bool isDeadWindowError(int code) {
    if (code == BadWindow || code == BadDrawable) return true;
    if (glxFirstError == NO_GLX) return false;
    const int glxCode = code - glxFirstError;
    return glxCode == GLX_BAD_DRAWABLE || glxCode == GLX_BAD_CURRENT_WINDOW || glxCode == GLX_BAD_WINDOW;
}

// Drop dead-window errors on windows the toolkit still knows (we never use one
// after destroying it ourselves, so another client did); print the first about
// any other window; pass everything else on. Makes no requests, as Xlib demands.
int onXError(Display* display, XErrorEvent* error) {
    if (isDeadWindowError(error->error_code)) {
        if (errorApp->findWindowWithId(static_cast<FXID>(error->resourceid))) return 0;
        if (strayReported) return 0;
        strayReported = true;
    }
    return toolkitHandler ? toolkitHandler(display, error) : 0;
}

/// A DestroyNotify looked for among the queued events.
struct DestroySearch {
    Window window;
    bool found;
};

// Notes a DestroyNotify for the searched window; takes nothing off the queue.
Bool noteDestroyNotice(Display*, XEvent* event, XPointer arg) {
    auto* search = reinterpret_cast<DestroySearch*>(arg);
    if (event->type == DestroyNotify && event->xdestroywindow.window == search->window) search->found = true;
    return False;
}

}  // namespace

// Put the handler in front of the toolkit's, whose it calls for the rest.
void quietDeadWindowErrors(FXApp* app) {
    if (errorApp) return;  // the handler is process-wide; a second window keeps it
    auto* display = static_cast<Display*>(app->getDisplay());
    if (!display) return;
    int opcode = 0, firstEvent = 0, firstError = 0;
    if (XQueryExtension(display, "GLX", &opcode, &firstEvent, &firstError)) glxFirstError = firstError;
    errorApp = app;
    toolkitHandler = XSetErrorHandler(onXError);
}

// Scan the queue after reading what the server has sent. The X server sends
// DestroyNotify for a window's children before the window itself, all at once.
bool windowDestroyed(FXWindow* window) {
    if (!window->id()) return true;
    auto* display = static_cast<Display*>(window->getApp()->getDisplay());
    DestroySearch search{static_cast<Window>(window->id()), false};
    XEvent unused;
    XCheckIfEvent(display, &unused, noteDestroyNotice, reinterpret_cast<XPointer>(&search));
    return search.found;
}

#else

// Windows tells a program of its windows' end by messages, not by errors.
void quietDeadWindowErrors(FXApp*) {}

bool windowDestroyed(FXWindow* window) { return !window->id(); }

#endif
