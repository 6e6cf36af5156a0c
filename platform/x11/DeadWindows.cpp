// Another client (a session manager, a crashed window manager, `xdotool
// windowclose`) may destroy our windows at any moment. Until the toolkit reads
// their DestroyNotify, it and the GL driver go on using them, and the toolkit's
// handler prints a line for every request that fails: a stream on a busy loop.
#include "Platform.h"

#include <X11/Xlib.h>

namespace {

// Extension errors, counted from each extension's first error code.
constexpr int GLX_BAD_DRAWABLE = 2;
constexpr int GLX_BAD_CURRENT_WINDOW = 5;
constexpr int GLX_BAD_WINDOW = 12;
constexpr int RENDER_BAD_PICTURE = 1;  ///< Xft draws text through pictures made on windows
constexpr int NOT_PRESENT = -1;

FXApp* errorApp = nullptr;             ///< whose windows are known
XErrorHandler toolkitHandler = nullptr;
int glxFirstError = NOT_PRESENT;
int renderFirstError = NOT_PRESENT;
bool ourWindowGone = false;            ///< the server said a window the toolkit knows does not exist
bool strayReported = false;            ///< an error about another missing drawable was printed

// Code `code` is error number `number` of the extension whose errors begin at `first`.
bool isExtensionError(int code, int first, int number) { return first != NOT_PRESENT && code == first + number; }

// The error says that a drawable (a window, a GL drawable on one, a picture on one) does not exist.
bool isDeadDrawableError(int code) {
    return code == BadWindow || code == BadDrawable || isExtensionError(code, glxFirstError, GLX_BAD_DRAWABLE) ||
           isExtensionError(code, glxFirstError, GLX_BAD_CURRENT_WINDOW) ||
           isExtensionError(code, glxFirstError, GLX_BAD_WINDOW) ||
           isExtensionError(code, renderFirstError, RENDER_BAD_PICTURE);
}

// A window the toolkit still knows but the server does not was destroyed by
// another client (we never use a window after destroying it ourselves): its
// DestroyNotify is on the way, so the error is dropped, and so is what follows
// about drawables (its children, the GL drawables and pictures made on it).
// Before that, the first such error is printed, never a stream. Everything
// else goes to the toolkit. Makes no requests, as Xlib demands of a handler.
int onXError(Display* display, XErrorEvent* error) {
    if (isDeadDrawableError(error->error_code)) {
        if (errorApp->findWindowWithId(static_cast<FXID>(error->resourceid))) ourWindowGone = true;
        if (ourWindowGone || strayReported) return 0;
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

// Put the handler in front of the toolkit's, whose it calls for the rest; a
// new main window starts with nothing known gone and nothing yet printed.
void quietDeadWindowErrors(FXApp* app) {
    ourWindowGone = false;
    strayReported = false;
    if (errorApp) return;  // the handler is process-wide and already in place
    auto* display = static_cast<Display*>(app->getDisplay());
    if (!display) return;
    int opcode = 0, firstEvent = 0, firstError = 0;
    if (XQueryExtension(display, "GLX", &opcode, &firstEvent, &firstError)) glxFirstError = firstError;
    if (XQueryExtension(display, "RENDER", &opcode, &firstEvent, &firstError)) renderFirstError = firstError;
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

