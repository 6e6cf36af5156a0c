// The keyboard focus on X without a window manager, who would otherwise hand it out.
#include "Platform.h"

#include <X11/Xlib.h>

namespace {

// Some client redirects the root's children: a window manager, of whatever
// kind (only one client at a time may). One that has gone redirects nothing.
bool windowManagerRuns(Display* display) {
    XWindowAttributes root;
    return XGetWindowAttributes(display, DefaultRootWindow(display), &root) &&
           (root.all_event_masks & SubstructureRedirectMask) != 0;
}

}  // namespace

// The toolkit's own focus for a top-level window: the server's, then its widgets'.
void focusShownMainWindow(FXApp* app, const FXRawEvent& event) {
    if (event.xany.type != MapNotify) return;
    FXWindow* window = app->findWindowWithId(event.xmap.window);
    if (!window || !window->isMemberOf(FXMETACLASS(FXMainWindow)) || !window->shown()) return;
    if (windowManagerRuns(static_cast<Display*>(app->getDisplay()))) return;
    window->setFocus();
}
