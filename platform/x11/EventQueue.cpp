// Looks at the client's queue of X events without walking past what is
// needed.
#include "EventQueue.h"

#include "Platform.h"

#include <algorithm>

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
