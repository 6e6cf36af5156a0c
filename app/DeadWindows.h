// Windows that another client destroyed under us: the toolkit learns of it
// from DestroyNotify, which may still be on its way while we draw.
#ifndef PLIMO_APP_DEADWINDOWS_H
#define PLIMO_APP_DEADWINDOWS_H

#include <fx.h>

/// Installs, once per process, an X error handler in front of the toolkit's.
/// An error saying that a window of `app` does not exist means another client
/// destroyed it: it is dropped, and so are later errors about missing drawables
/// (its children, GL drawables and pictures made on it). Before that, the first
/// error about a missing drawable is printed, the rest dropped. Every other
/// error goes to the toolkit's handler as before. Each call starts afresh, as
/// for a new main window. Call after the display is open.
void quietDeadWindowErrors(FXApp* app);

/// True when `window` has no X window, or when the notice that another client
/// destroyed it has already arrived but the toolkit has not handled it yet.
/// Reads what has arrived without waiting; nothing is taken off the queue.
bool windowDestroyed(FXWindow* window);

#endif
