// What the X server and its queue say about the pointer, beyond what the
// toolkit tells: a pointer grab that no button accounts for, and newer
// pointer input already waiting.
#include "Platform.h"

#include "EventQueue.h"

#include <X11/Xlib.h>

namespace {

/// Buttons that can hold a drag; the wheel "buttons" 4 and 5 go down and up at once.
constexpr unsigned int DRAG_BUTTONS = Button1Mask | Button2Mask | Button3Mask;

/// What a look for pointer input wants.
struct PointerSearch {
    Window window;
    unsigned int kinds;
};

// Input of the searched kinds for the searched window.
bool isPointerInput(const XEvent& event, void* context) {
    const auto* search = static_cast<const PointerSearch*>(context);
    if (event.xany.window != search->window) return false;
    return ((search->kinds & QUEUED_MOTION) && event.type == MotionNotify) ||
           ((search->kinds & QUEUED_LEFT_RELEASE) && event.type == ButtonRelease && event.xbutton.button == Button1);
}

// A button, a key or a pointer move.
bool isInput(const XEvent& event, void*) {
    switch (event.type) {
    case ButtonPress:
    case ButtonRelease:
    case KeyPress:
    case KeyRelease:
    case MotionNotify: return true;
    default: return false;
    }
}

// A mouse button going down or up.
bool isButton(const XEvent& event, void*) { return event.type == ButtonPress || event.type == ButtonRelease; }

// Ask the server which buttons are down; with none, nothing of ours may keep the pointer.
void releaseStrayGrab(Display* display) {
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

// Every widget's press and release passes through the application's
// dispatch; of a run of them already queued, the last one asks.
void releaseStrayGrabAfter(FXApp* app, const FXRawEvent& event) {
    if (!isButton(event, nullptr)) return;
    auto* display = static_cast<Display*>(app->getDisplay());
    if (!display || visitQueue(display, QUEUE_LOOK_AHEAD, isButton, nullptr)) return;
    releaseStrayGrab(display);
}

// The toolkit's own mark: a window it hid, whatever the server still shows.
bool pressOnHiddenWindow(FXApp* app, const FXRawEvent& event) {
    if (event.xany.type != ButtonPress) return false;
    const FXWindow* window = app->findWindowWithId(event.xbutton.window);
    return window && !window->shown();
}

// Only the window's own input counts: a move elsewhere redraws nothing of it.
bool pointerInputWaiting(FXWindow* window, unsigned int kinds) {
    auto* display = static_cast<Display*>(window->getApp()->getDisplay());
    if (!display || !window->id()) return false;
    PointerSearch search{static_cast<Window>(window->id()), kinds};
    return visitQueue(display, QUEUE_LOOK_AHEAD, isPointerInput, &search);
}

// The connection carries only events of our own windows, so any input there is ours.
bool inputWaiting(FXApp* app) {
    auto* display = static_cast<Display*>(app->getDisplay());
    return display && visitQueue(display, QUEUE_LOOK_AHEAD, isInput, nullptr);
}
