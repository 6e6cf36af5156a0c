// Looks at the client's queue of X events without walking past what is
// needed, and keeps no more than one resize notice per window in it.
#include "EventQueue.h"

#include "Platform.h"

#include <algorithm>
#include <unordered_map>

// XESetWireToEvent, the hook for extensions, comes with Xlib's internals,
// whose min and max macros would stand for the standard library's.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace {

/// A look in progress: the caller's visit, and how many more events it may see.
struct Look {
    QueueVisit visit;
    void* context;
    int left;
    bool stopped;
};

// Stops Xlib's walk at the visit's wish or at the last event allowed. Xlib
// has no walk that ends early except the peek that waits for a match: with
// the last allowed event always a match, it never waits.
Bool lookAt(Display*, XEvent* event, XPointer arg) {
    auto* look = reinterpret_cast<Look*>(arg);
    if (look->visit(*event, look->context)) {
        look->stopped = true;
        return True;
    }
    return --look->left == 0 ? True : False;
}

/// Resize notices of one window: whether one is in the queue (or being taken
/// out of it by the toolkit), and the newest of those that arrived meanwhile,
/// held back from the queue.
struct ResizeState {
    bool queued = false;
    bool held = false;
    XConfigureEvent newest{};
    bool moved = false;  ///< a held one was synthetic (a window manager's): its position counts
    int x = 0, y = 0;    ///< the position of the newest synthetic one
};

/// Xlib's own conversion of a resize notice from the wire, which the reader below wraps.
Bool (*xlibReadsResize)(Display*, XEvent*, xEvent*) = nullptr;
/// The windows with a notice queued; a window leaves once its notice is taken.
std::unordered_map<Window, ResizeState> resizes;

// Keeps what the toolkit keeps of a newer notice when it merges it into an
// older one: the newer size, and the position of a synthetic one.
void holdResize(ResizeState& state, const XConfigureEvent& newer) {
    state.newest = newer;
    state.held = true;
    if (newer.send_event) {
        state.moved = true;
        state.x = newer.x;
        state.y = newer.y;
    }
}

// Called by Xlib for each resize notice it reads, whoever reads: the first of
// a window goes into the queue, the newer ones wait with us for it to be
// taken. So the queue never holds two of one window.
Bool readResize(Display* display, XEvent* event, xEvent* wire) {
    if (!xlibReadsResize(display, event, wire)) return False;
    ResizeState& state = resizes[event->xconfigure.window];
    if (!state.queued) {
        state.queued = true;
        return True;
    }
    holdResize(state, event->xconfigure);
    return False;
}

// Merges what `state` holds into `notice`, as the toolkit would have.
void mergeHeld(XConfigureEvent& notice, const ResizeState& state) {
    if (!state.held) return;
    notice.width = state.newest.width;
    notice.height = state.newest.height;
    if (state.moved) {
        notice.x = state.x;
        notice.y = state.y;
    }
}

}  // namespace

// The walk starts at the oldest event; nothing is taken out.
bool visitQueue(Display* display, int limit, QueueVisit visit, void* context) {
    const int queued = XEventsQueued(display, QueuedAfterReading);
    if (queued <= 0 || limit <= 0) return false;
    Look look{visit, context, std::min(queued, limit), false};
    XEvent copy;
    XPeekIfEvent(display, &copy, lookAt, reinterpret_cast<XPointer>(&look));
    return look.stopped;
}

// Xlib converts each event it reads through a table per event type; the
// reader takes the place of the conversion of resize notices. Notices read
// before it are the toolkit's to merge, as ever: the windows are not made yet.
void mergeResizesAsTheyArrive(FXApp* app) {
    auto* display = static_cast<Display*>(app->getDisplay());
    if (!display || xlibReadsResize) return;
    xlibReadsResize = XESetWireToEvent(display, ConfigureNotify, readResize);
}

// The window forgets its notice: the next one goes into the queue again.
void addHeldResizes(FXApp*, FXRawEvent& event) {
    if (event.type != ConfigureNotify) return;
    const auto state = resizes.find(event.xconfigure.window);
    if (state == resizes.end()) return;
    mergeHeld(event.xconfigure, state->second);
    resizes.erase(state);
}

// An empty queue holds no notice, whatever the windows' states say: one taken
// out unseen (the input method may claim an event) leaves the newer ones
// held, and they come as one.
bool takeLeftOverResize(FXApp* app, FXRawEvent& event) {
    auto* display = static_cast<Display*>(app->getDisplay());
    if (!display || resizes.empty() || XEventsQueued(display, QueuedAlready) > 0) return false;
    for (auto state = resizes.begin(); state != resizes.end(); ++state) {
        if (!state->second.held) continue;
        event = XEvent{};
        event.xconfigure = state->second.newest;
        mergeHeld(event.xconfigure, state->second);
        resizes.erase(state);
        return true;
    }
    resizes.clear();
    return false;
}
