// What the X server and its queue say about the pointer, beyond what the
// toolkit tells: a pointer grab that no button accounts for, and newer
// pointer input already waiting.
#include "Platform.h"

#include <X11/Xlib.h>

namespace {

/// Buttons that can hold a drag; the wheel "buttons" 4 and 5 go down and up at once.
constexpr unsigned int DRAG_BUTTONS = Button1Mask | Button2Mask | Button3Mask;

/// What the queue search looks for, and whether it found it.
struct QueueSearch {
    Window window;
    unsigned int kinds;
    bool found;
};

// Notes input of the searched kinds for the searched window. Always answers
// "no", so the search leaves every event in the queue.
Bool notePointerInput(Display*, XEvent* event, XPointer arg) {
    auto* search = reinterpret_cast<QueueSearch*>(arg);
    if (search->found || event->xany.window != search->window) return False;
    search->found = ((search->kinds & QUEUED_MOTION) && event->type == MotionNotify) ||
                    ((search->kinds & QUEUED_LEFT_RELEASE) && event->type == ButtonRelease &&
                     event->xbutton.button == Button1);
    return False;
}

// Notes any input event; always answers "no", so the queue stays as it is.
Bool noteInput(Display*, XEvent* event, XPointer arg) {
    auto* found = reinterpret_cast<bool*>(arg);
    switch (event->type) {
    case ButtonPress:
    case ButtonRelease:
    case KeyPress:
    case KeyRelease:
    case MotionNotify: *found = true; break;
    default: break;
    }
    return False;
}

// Ask the server which buttons are down; with none, nothing of ours may keep the pointer.
void releaseStrayGrab(FXApp* app) {
    auto* display = static_cast<Display*>(app->getDisplay());
    if (!display) return;
    Window root, child;
    int rootX, rootY, winX, winY;
    unsigned int buttons = 0;
    if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &winX, &winY, &buttons))
        return;
    if (buttons & DRAG_BUTTONS) return;
    XUngrabPointer(display, CurrentTime);
    XFlush(display);
}

}  // namespace

// Every widget's press and release passes through the application's dispatch.
void releaseStrayGrabAfter(FXApp* app, const FXRawEvent& event) {
    if (event.xany.type == ButtonPress || event.xany.type == ButtonRelease) releaseStrayGrab(app);
}

// Look through the queue, and what the connection has delivered, without taking anything out.
bool pointerInputWaiting(FXWindow* window, unsigned int kinds) {
    auto* display = static_cast<Display*>(window->getApp()->getDisplay());
    if (!display || !window->id()) return false;
    QueueSearch search{static_cast<Window>(window->id()), kinds, false};
    XEvent unused;
    XCheckIfEvent(display, &unused, notePointerInput, reinterpret_cast<XPointer>(&search));
    return search.found;
}

// The connection carries only events of our own windows, so any input there is ours.
bool inputWaiting(FXApp* app) {
    auto* display = static_cast<Display*>(app->getDisplay());
    if (!display) return false;
    bool found = false;
    XEvent unused;
    XCheckIfEvent(display, &unused, noteInput, reinterpret_cast<XPointer>(&found));
    return found;
}
