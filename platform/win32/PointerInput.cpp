// What the queue says about input on Windows, which reads nothing ahead and
// leaves no grab behind.
#include "Platform.h"

#include <windows.h>

// Windows hands every message to its window in order; nothing is read ahead.
bool pointerInputWaiting(FXWindow*, unsigned int) { return false; }

// Input already posted to this thread's queue: keys, buttons, pointer moves.
bool inputWaiting(FXApp*) { return HIWORD(GetQueueStatus(QS_INPUT)) != 0; }

// Windows releases a mouse capture with its button; no stale time stamps keep it.
void releaseStrayGrabAfter(FXApp*, const FXRawEvent&) {}

// The capture of a hidden window does no harm on Windows; its presses are handled as ever.
bool pressOnHiddenWindow(FXApp*, const FXRawEvent&) { return false; }
