// Where a top-level window may go: the part of the screen that windows may
// use, and the frame a window manager puts around a window. The answers come
// from the window system (WorkAreaX11.cpp, WorkAreaWin32.cpp).
#ifndef PLIMO_APP_WORKAREA_H
#define PLIMO_APP_WORKAREA_H

#include <fx.h>

/// A rectangle of the screen, in pixels.
struct WorkArea {
    FXint x, y, width, height;
};

/// Pixels that a window manager's frame (title bar, borders) adds on each
/// side of a top-level window's own area.
struct FrameExtents {
    FXint left, right, top, bottom;
};

/// The part of the screen that windows may use: the screen without the panels
/// and docks that the window manager keeps free (on X11 the `_NET_WORKAREA` of
/// the current desktop, believed only while a window manager runs; on Windows
/// the primary monitor's work area). The whole screen where nothing says less.
WorkArea workArea(FXApp& app);

/// The frame that the window manager puts, or will put, around `window`. For
/// a window not yet shown it is asked for (`_NET_REQUEST_FRAME_EXTENTS` on
/// X11) and its answer (`_NET_FRAME_EXTENTS`) awaited for at most `waitMs`
/// milliseconds. All zero without a window manager or an answer. On Windows,
/// the frame that the window's style gives it.
FrameExtents frameExtents(FXTopWindow& window, FXuint waitMs);

#endif
