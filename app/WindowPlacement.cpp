#include "WindowPlacement.h"

namespace {

/// Position and length along one axis.
struct Span {
    FXint start, length;
};

/// A frame along one axis: pixels before and after the window's own area.
struct Sides {
    FXint before, after;
};

// A frame that would leave the window less than its least size `keep` on
// the screen is a window manager's mistake (a claimed title bar of 760 on a
// 768-high screen left 8 pixels). On a screen smaller than the least size the
// window is cut anyway, and only a frame the screen could not even show is
// one. Summed wide, as a liar's sides may each be near the largest int.
Sides believed(FXint before, FXint after, FXint screenLength, FXint keep) {
    const long long frame = static_cast<long long>(before) + after;
    const bool fits = screenLength >= keep ? frame <= screenLength - keep : frame < screenLength;
    return fits ? Sides{before, after} : Sides{0, 0};
}

// Along one axis: the area from `areaStart` for `areaLength` pixels inside
// the screen's, a frame of `sides` around the window's own `wanted` pixels.
// The framed window is centred in the area; then the screen's bounds win:
// no longer than the screen holds, and on it, its start (the title bar) first.
Span placeAlong(FXint screenStart, FXint screenLength, FXint areaStart, FXint areaLength, Sides sides,
                FXint wanted, FXint minimum) {
    const FXint frame = sides.before + sides.after;
    FXint length = FXMAX(FXMIN(wanted, areaLength - frame), FXMIN(minimum, wanted));
    length = FXMIN(length, screenLength - frame);
    const FXint centred = areaStart + FXMAX((areaLength - length - frame) / 2, 0) + sides.before;
    const FXint last = screenStart + screenLength - sides.after - length;
    return {FXMAX(FXMIN(centred, last), screenStart + sides.before), length};
}

// The part of `area` on `screen`; empty where they do not meet.
WorkArea onScreen(const WorkArea& area, const WorkArea& screen) {
    const long long left = FXMAX(static_cast<long long>(area.x), static_cast<long long>(screen.x));
    const long long top = FXMAX(static_cast<long long>(area.y), static_cast<long long>(screen.y));
    const long long right = FXMIN(static_cast<long long>(area.x) + area.width,
                                  static_cast<long long>(screen.x) + screen.width);
    const long long bottom = FXMIN(static_cast<long long>(area.y) + area.height,
                                   static_cast<long long>(screen.y) + screen.height);
    if (right <= left || bottom <= top) return {screen.x, screen.y, 0, 0};
    return {static_cast<FXint>(left), static_cast<FXint>(top), static_cast<FXint>(right - left),
            static_cast<FXint>(bottom - top)};
}

}  // namespace

WindowBox placeWindow(const WorkArea& screen, const WorkArea& area, const FrameExtents& frame, FXint width,
                      FXint height, FXint minWidth, FXint minHeight) {
    const Sides across = believed(frame.left, frame.right, screen.width, FXMIN(minWidth, width));
    const Sides down = believed(frame.top, frame.bottom, screen.height, FXMIN(minHeight, height));
    // A work area too small for the framed window at its least size (a
    // panel's stale or mistaken numbers) says nothing useful: the screen does.
    WorkArea room = onScreen(area, screen);
    if (room.width < FXMIN(minWidth, width) + across.before + across.after ||
        room.height < FXMIN(minHeight, height) + down.before + down.after)
        room = screen;
    const Span x = placeAlong(screen.x, screen.width, room.x, room.width, across, width, minWidth);
    const Span y = placeAlong(screen.y, screen.height, room.y, room.height, down, height, minHeight);
    return {x.start, y.start, x.length, y.length};
}
