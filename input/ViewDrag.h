// What a mouse drag on the simulation view does to the view settings.
#ifndef PLIMO_INPUT_VIEWDRAG_H
#define PLIMO_INPUT_VIEWDRAG_H

/// Applies one pointer motion of a drag to the view settings. `dragMode` is
/// 2 (rotate) or 3 (zoom), anything else does nothing; dx and dy are pixels,
/// positive when the pointer moved left and up. Rotation adds dy to `rotX`
/// and dx to `rotY` without limit, whatever the view; zoom adds dy then dx to
/// `zoom3d` in the 3-D view, or to `zoom2d` in the lines view, where it stops
/// at 0. The flat view takes no zoom.
void applyViewDrag(int dragMode, int dx, int dy);

/// Dial value for a zoom: the zoom truncated toward zero.
int zoomDialValue(float zoom);

#endif
