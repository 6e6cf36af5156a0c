#include "ViewDrag.h"

#include "ViewSettings.h"

namespace {
// The same values as the window's drag modes.
constexpr int DRAG_ROTATE = 2;
constexpr int DRAG_ZOOM = 3;
}  // namespace

// One unit per pixel: the dials and the drag move the model alike.
void applyViewDrag(int dragMode, int dx, int dy) {
    if (dragMode == DRAG_ROTATE) {
        rotX += dy;
        rotY += dx;
    }
    if (dragMode == DRAG_ZOOM) {
        if (viewMode == VIEW_3D) {
            zoom3d += dy;
            zoom3d += dx;
        } else if (viewMode == VIEW_LINES_2D) {
            zoom2d += dy;
            zoom2d += dx;
            // The mouse zooms the lines out no further than their start size.
            // (Below it nothing flips: the scale is zoom / 8 + 25, still 18.75
            // at the dial's lowest, -50.)
            if (zoom2d < 0.0f) zoom2d = 0.0f;
        }
    }
}

// Clamped first: a drag may push the zoom past what an int holds.
int zoomDialValue(float zoom) {
    constexpr float INT_EDGE = 2.0e9f;
    if (!(zoom < INT_EDGE)) return static_cast<int>(INT_EDGE);
    if (!(zoom > -INT_EDGE)) return -static_cast<int>(INT_EDGE);
    return static_cast<int>(zoom);
}
