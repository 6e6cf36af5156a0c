// The application object: its mends to the toolkit's event loop, and its
// answers about the queue (through platform/, where the systems differ).
#include "PlimoApp.h"

FXIMPLEMENT(PlimoApp, FXApp, nullptr, 0)

PlimoApp::PlimoApp(const FXString& name, const FXString& vendor) : FXApp(name, vendor) {}

// Another program (a session manager, a crashed window manager) may destroy
// our windows at any moment; until the toolkit hears of it, every request on
// them fails, and the toolkit would print each failure. The handler goes in
// before the windows exist and after the toolkit's own, set when the display
// was opened; so does the merge of resize notices, before any comes.
void PlimoApp::create() {
    quietDeadWindowErrors(this);
    mergeResizesAsTheyArrive(this);
    FXApp::create();
}

// Widgets grab the pointer on a press and let go on the release, each through
// the toolkit; when a press is handled after a newer one was already made, the
// toolkit's grab outlives the release (see releaseStrayGrabAfter). Every
// widget's press and release passes here, so one check covers them all; so
// does a main window's showing, which no window manager may follow with the
// keyboard focus. A press on a window hidden since it was made is dropped:
// the toolkit would grab the pointer for a window that is not on the screen.
bool PlimoApp::dispatchEvent(FXRawEvent& event) {
    if (pressOnHiddenWindow(this, event)) return false;
    const bool handled = FXApp::dispatchEvent(event);
    releaseStrayGrabAfter(this, event);
    focusShownMainWindow(this, event);
    return handled;
}

// A stop signal is answered first: the toolkit reads the signal's pipe only
// when no event waits, so a backlog would hold it back. The toolkit does its
// idle work (chores, updates) and then sleeps until the display connection has
// data. Work that talks to the server in between (GL drawing, pointer queries)
// can read events into the client's queue, where the sleep does not see them:
// a click then waits for the next event to be answered. So do the idle work
// without sleeping, and sleep only when the toolkit has nothing left, queued
// events included.
bool PlimoApp::getNextEvent(FXRawEvent& event, bool blocking) {
    if (answerStopSignal(this)) return false;
    if (takeLeftOverResize(this, event) || takeEvent(event, false)) return true;
    if (!blocking || peekEvent()) return false;
    if (takeLeftOverResize(this, event)) return true;
    return takeEvent(event, true);
}

// A resize notice comes with the newer ones held back for its window.
bool PlimoApp::takeEvent(FXRawEvent& event, bool blocking) {
    if (!FXApp::getNextEvent(event, blocking)) return false;
    addHeldResizes(this, event);
    return true;
}

bool PlimoApp::inputWaiting(FXApp* app) { return ::inputWaiting(app); }

bool PlimoApp::pointerInputWaiting(FXWindow* window, unsigned int kinds) {
    return ::pointerInputWaiting(window, kinds);
}

bool PlimoApp::windowDestroyed(FXWindow* window) { return ::windowDestroyed(window); }
