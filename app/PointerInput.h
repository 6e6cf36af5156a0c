// What the X server and its queue say about the pointer, beyond what the
// toolkit tells: whether the program still holds a pointer grab that no
// button accounts for, and whether newer pointer input already waits.
#ifndef PLIMO_APP_POINTERINPUT_H
#define PLIMO_APP_POINTERINPUT_H

#include <fx.h>

/// Gives the pointer back to the desktop when no mouse button is down but this
/// program may still hold the pointer grab. The toolkit grabs on a press and,
/// when that grab fails because a newer press was already made, grabs again at
/// the server's current time; its ungrab on the release then names the older
/// time of the release, which the server ignores. Releases the grab with the
/// current time instead; does nothing while a button is down (a press in
/// progress owns the grab) and on systems without such time stamps.
void releaseStrayGrab(FXApp* app);

/// Kinds of pointer input that may wait in the queue, to be combined.
enum QueuedPointerInput : unsigned int {
    QUEUED_MOTION = 1,        ///< the pointer moved
    QUEUED_LEFT_RELEASE = 2,  ///< the left button went up
};

/// True when the event queue already holds pointer input of one of `kinds`
/// for `window`. A handler whose drawing that newer input will redo can skip
/// it: the newer event draws the same state, so only stale frames are lost.
/// Reads what has arrived, never waits, leaves the queue as it is.
bool pointerInputWaiting(FXWindow* window, unsigned int kinds);

/// True when the event queue of `app` already holds input for any of its
/// windows: a button, a key or a pointer move. A frame drawn now for a state
/// that this input may change again can wait until the queue is worked off.
/// Reads what has arrived, never waits, leaves the queue as it is.
bool inputWaiting(FXApp* app);

#endif
