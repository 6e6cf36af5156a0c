// Where a top-level window goes on a screen that may be smaller than it.
#ifndef PLIMO_APP_WINDOWPLACEMENT_H
#define PLIMO_APP_WINDOWPLACEMENT_H

#include "Platform.h"

/// A window's own area (inside the window manager's frame), in screen pixels.
struct WindowBox {
    FXint x, y, width, height;
};

/// Places a window whose own area would be `width` x `height` and whose
/// frame adds `frame`, in `area` of `screen`: the framed window centred in
/// the area, its own area shrunk where the framed window would not fit, but
/// not below `minWidth` x `minHeight` while the screen holds that much. The
/// screen's bounds win over what the window manager says: a work area that
/// cannot hold the framed window at that least size is not believed (the
/// whole screen is used), nor a frame that would leave the window less than
/// that least size on the screen (no frame, along that side; on a screen
/// smaller than the least size, a frame as wide or as tall as the screen),
/// and the framed window, its title bar first, always lies wholly on the screen.
WindowBox placeWindow(const WorkArea& screen, const WorkArea& area, const FrameExtents& frame, FXint width,
                      FXint height, FXint minWidth, FXint minHeight);

#endif
