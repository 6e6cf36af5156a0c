// The application object: the toolkit's, with this program's mends to its
// event loop, and the questions about the queue that decide what to draw.
#ifndef PLIMO_APP_PLIMOAPP_H
#define PLIMO_APP_PLIMOAPP_H

#include "Platform.h"  // QUEUED_MOTION, QUEUED_LEFT_RELEASE

#include <fx.h>

/// The toolkit's application object, owner of the event loop and of its
/// mends, which the windows never call: no pointer grab outlives the mouse
/// buttons, the loop never sleeps on events it has already read, a stop
/// signal is answered before any backlog of events, a backlog is worked off
/// in time proportional to its length, a main window shown where no window
/// manager runs takes the keyboard focus, and errors about windows another
/// program destroyed are not printed one by one. It also answers the
/// windows' questions about the queue, so that a frame that newer input will
/// draw again, or one for a window that is gone, is skipped.
class PlimoApp : public FXApp {
    FXDECLARE(PlimoApp)
protected:
    PlimoApp() {}

public:
    /// Same as the toolkit's: application and vendor name for its registry.
    PlimoApp(const FXString& name, const FXString& vendor);

    /// Creates the windows as the toolkit does, with errors about windows
    /// another program destroys kept quiet from then on, and resize notices
    /// merged as they arrive. The display must be open.
    void create() override;

    /// Hands `event` to its widget as the toolkit does, except a button press
    /// on a window hidden since; after a button press or release, gives back a
    /// pointer grab that no button holds any more; after a main window's
    /// showing without a window manager, gives it the keyboard focus.
    bool dispatchEvent(FXRawEvent& event) override;

    /// The toolkit's wait for the next event, except that a stop signal that
    /// has arrived ends the loops first (false, no event), a resize notice
    /// comes with the newer ones for its window merged in, and it never sleeps
    /// while events already wait in the client's queue.
    bool getNextEvent(FXRawEvent& event, bool blocking = true) override;

    /// True when input (a button, a key, a pointer move) for any window of
    /// `app` already waits in the queue, among its first QUEUE_LOOK_AHEAD
    /// events: a frame drawn now for a state that the input may change again
    /// can wait until the queue is worked off.
    static bool inputWaiting(FXApp* app);

    /// True when pointer input of one of `kinds` (QueuedPointerInput) for
    /// `window` already waits in the queue, among its first QUEUE_LOOK_AHEAD
    /// events: a handler whose drawing that newer input will redo can skip
    /// it, losing only a stale frame.
    static bool pointerInputWaiting(FXWindow* window, unsigned int kinds);

    /// True when `window` has no system window, or another program destroyed
    /// it and the notice is queued but not yet handled: nothing may be drawn there.
    static bool windowDestroyed(FXWindow* window);

private:
    /// The toolkit's own getNextEvent, with the resize notices held back for
    /// the window of the notice it takes merged in.
    bool takeEvent(FXRawEvent& event, bool blocking);
};

#endif
