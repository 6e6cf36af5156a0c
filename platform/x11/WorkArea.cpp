// The work area and frame extents from the X server, as a window manager that
// follows the Extended Window Manager Hints publishes them.
#include "Platform.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <thread>

namespace {

constexpr long AREA_VALUES = 4;    ///< x, y, width, height per desktop
constexpr long EXTENT_VALUES = 4;  ///< left, right, top, bottom
constexpr int ANSWER_POLL_MS = 5;  ///< between two looks for the window manager's answer
constexpr unsigned long PROPERTY_ITEM_BYTES = 4;  ///< a 32-bit item, as the server counts a property's length

bool requestFailed = false;

// Notes that a request failed (a window named in a stale property is gone).
int noteFailure(Display*, XErrorEvent*) {
    requestFailed = true;
    return 0;
}

// Reads `count` 32-bit items of type `type` from property `name` of `window`,
// starting at item `offset`; false unless all of them are there.
bool readProperty(Display* display, Window window, const char* name, Atom type, long offset, long count,
                  long* values) {
    const Atom property = XInternAtom(display, name, True);
    if (property == None) return false;
    Atom actualType = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // Past the property's end the server answers with an error (BadValue),
    // which the toolkit would print: ask how long it is first.
    if (offset > 0) {
        if (XGetWindowProperty(display, window, property, 0, 0, False, type, &actualType, &format, &items, &after,
                               &data) != Success)
            return false;
        if (data) XFree(data);
        data = nullptr;
        if (static_cast<unsigned long>(offset + count) * PROPERTY_ITEM_BYTES > after) return false;
    }
    if (XGetWindowProperty(display, window, property, offset, count, False, type, &actualType, &format, &items,
                           &after, &data) != Success)
        return false;
    const bool complete = data && actualType == type && format == 32 && items == static_cast<unsigned long>(count);
    // Xlib hands 32-bit items over as longs.
    if (complete)
        for (long k = 0; k < count; ++k) values[k] = reinterpret_cast<long*>(data)[k];
    if (data) XFree(data);
    return complete;
}

// A window manager runs: the root names a check window, and that window names
// itself. A manager that has gone leaves the root's property behind, naming a
// window that no longer exists; asking about it fails, quietly.
bool windowManagerRuns(Display* display) {
    const Window root = DefaultRootWindow(display);
    long check = 0, self = 0;
    if (!readProperty(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 0, 1, &check)) return false;
    XSync(display, False);
    requestFailed = false;
    const XErrorHandler previous = XSetErrorHandler(noteFailure);
    const bool named = readProperty(display, static_cast<Window>(check), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 0, 1,
                                    &self);
    XSync(display, False);
    XSetErrorHandler(previous);
    return named && !requestFailed && self == check;
}

// The window manager lists `name` among the hints it supports.
bool supported(Display* display, const char* name) {
    const Atom wanted = XInternAtom(display, name, True);
    const Atom property = XInternAtom(display, "_NET_SUPPORTED", True);
    if (wanted == None || property == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1024, False, XA_ATOM, &type, &format,
                           &items, &after, &data) == Success && data && type == XA_ATOM && format == 32) {
        const auto* atoms = reinterpret_cast<Atom*>(data);
        for (unsigned long k = 0; k < items && !found; ++k) found = atoms[k] == wanted;
    }
    if (data) XFree(data);
    return found;
}

// The frame extents already set on `window`, if any, each at least 0.
bool readExtents(Display* display, Window window, FrameExtents& extents) {
    long values[EXTENT_VALUES];
    if (!readProperty(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL, 0, EXTENT_VALUES, values)) return false;
    extents = {FXMAX(0, static_cast<FXint>(values[0])), FXMAX(0, static_cast<FXint>(values[1])),
               FXMAX(0, static_cast<FXint>(values[2])), FXMAX(0, static_cast<FXint>(values[3]))};
    return true;
}

}  // namespace

// The current desktop's work area, cut to the screen; a property left by a
// window manager that has gone is not believed.
WorkArea workArea(FXApp& app) {
    auto* display = static_cast<Display*>(app.getDisplay());
    const WorkArea screen{0, 0, app.getRootWindow()->getWidth(), app.getRootWindow()->getHeight()};
    if (!display || !windowManagerRuns(display)) return screen;
    const Window root = DefaultRootWindow(display);
    long desktop = 0;
    if (!readProperty(display, root, "_NET_CURRENT_DESKTOP", XA_CARDINAL, 0, 1, &desktop) || desktop < 0) desktop = 0;
    long area[AREA_VALUES];
    if (!readProperty(display, root, "_NET_WORKAREA", XA_CARDINAL, desktop * AREA_VALUES, AREA_VALUES, area) &&
        !readProperty(display, root, "_NET_WORKAREA", XA_CARDINAL, 0, AREA_VALUES, area))
        return screen;
    const long left = FXMAX(area[0], 0L), top = FXMAX(area[1], 0L);
    const long right = FXMIN(area[0] + area[2], static_cast<long>(screen.width));
    const long bottom = FXMIN(area[1] + area[3], static_cast<long>(screen.height));
    if (right <= left || bottom <= top) return screen;
    return {static_cast<FXint>(left), static_cast<FXint>(top), static_cast<FXint>(right - left),
            static_cast<FXint>(bottom - top)};
}

// Ask the window manager how it will frame the window, and wait a little for
// the answer; a manager that does not offer to tell is not asked.
FrameExtents frameExtents(FXTopWindow& window, FXuint waitMs) {
    FrameExtents extents{0, 0, 0, 0};
    auto* display = static_cast<Display*>(window.getApp()->getDisplay());
    if (!display || !window.id() || !windowManagerRuns(display)) return extents;
    const auto id = static_cast<Window>(window.id());
    if (readExtents(display, id, extents)) return extents;
    if (!supported(display, "_NET_REQUEST_FRAME_EXTENTS")) return extents;
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = id;
    request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &request);
    XFlush(display);
    // Polling the property leaves the toolkit's event queue alone.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (!readExtents(display, id, extents) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(ANSWER_POLL_MS));
    return extents;
}
