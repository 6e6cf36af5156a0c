// What the queue says about input on Windows, which reads nothing ahead and
// leaves no grab behind.
#include "Platform.h"

#include <windows.h>

// Windows hands every message to its window in order; nothing is read ahead.
bool pointerInputWaiting(FXWindow*, unsigned int) { return false; }

// Input already posted to this thread's queue: keys, buttons, pointer moves.
bool inputWaiting(FXApp*) { return HIWORD(GetQueueStatus(QS_INPUT)) != 0; }

// The toolkit's loop peeks at the queue once more before it waits.
bool eventsAlreadyRead(FXApp*) { return false; }

// Windows releases a mouse capture with its button; no stale time stamps keep it.
void releaseStrayGrab(FXApp*) {}

// See releaseStrayGrab.
void releaseStrayGrabAfter(FXApp*, const FXRawEvent&) {}
