// Windows that another client destroyed under us: the toolkit learns of it
// from DestroyNotify, which may still be on its way while we draw.
#ifndef PLIMO_APP_DEADWINDOWS_H
#define PLIMO_APP_DEADWINDOWS_H

#include <fx.h>

/// Installs, once per process, an X error handler in front of the toolkit's:
/// an error saying that one of `app`'s windows does not exist (core or GLX)
/// is dropped, as its DestroyNotify is on the way; such an error about any
/// other window is printed the first time only. Every other error goes to the
/// toolkit's handler as before. Call after the display is open.
void quietDeadWindowErrors(FXApp* app);

/// True when `window` has no X window, or when the notice that another client
/// destroyed it has already arrived but the toolkit has not handled it yet.
/// Reads what has arrived without waiting; nothing is taken off the queue.
bool windowDestroyed(FXWindow* window);

#endif
