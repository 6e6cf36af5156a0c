// Where a top-level window goes on a screen that may be smaller than it.
#ifndef PLIMO_APP_WINDOWPLACEMENT_H
#define PLIMO_APP_WINDOWPLACEMENT_H

#include "Platform.h"

/// A window's own area (inside the window manager's frame), in screen pixels.
struct WindowBox {
    FXint x, y, width, height;
};

/// Places a window whose own area would be `width` x `height` and whose
/// frame adds `frame`, in `area`: the framed window centred in the area, its
/// own area shrunk where the framed window would not fit, but never below
/// `minWidth` x `minHeight`. A framed window still too large keeps its
/// top-left corner (title bar, menu, first controls) in the area.
WindowBox placeWindow(const WorkArea& area, const FrameExtents& frame, FXint width, FXint height, FXint minWidth,
                      FXint minHeight);

#endif
