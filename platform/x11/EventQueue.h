// The client's queue of X events, looked at from the oldest event on and only
// as far as needed: a flood can queue a hundred thousand events, and what is
// asked once per event must not walk them all.
#ifndef PLIMO_PLATFORM_X11_EVENTQUEUE_H
#define PLIMO_PLATFORM_X11_EVENTQUEUE_H

#include <X11/Xlib.h>

/// Says of a queued event whether the look may stop there; `context` is the caller's.
using QueueVisit = bool (*)(const XEvent& event, void* context);

/// Reads what the connection has delivered, without waiting, then shows the
/// queued events to `visit` from the oldest on until it answers true or
/// `limit` events have been seen; true if it answered true. The queue stays
/// as it is.
bool visitQueue(Display* display, int limit, QueueVisit visit, void* context);

#endif
