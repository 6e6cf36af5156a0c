#include "WindowPlacement.h"

namespace {

/// Position and length along one axis.
struct Span {
    FXint start, length;
};

// Along one axis: the area from `areaStart` for `areaLength` pixels, a frame
// of `before` and `after` pixels around the window's own `wanted` pixels.
Span placeAlong(FXint areaStart, FXint areaLength, FXint before, FXint after, FXint wanted, FXint minimum) {
    const FXint length = FXMAX(FXMIN(wanted, areaLength - before - after), FXMIN(minimum, wanted));
    const FXint framed = length + before + after;
    return {areaStart + FXMAX((areaLength - framed) / 2, 0) + before, length};
}

}  // namespace

WindowBox placeWindow(const WorkArea& area, const FrameExtents& frame, FXint width, FXint height, FXint minWidth,
                      FXint minHeight) {
    const Span across = placeAlong(area.x, area.width, frame.left, frame.right, width, minWidth);
    const Span down = placeAlong(area.y, area.height, frame.top, frame.bottom, height, minHeight);
    return {across.start, down.start, across.length, down.length};
}
