// The OpenGL renderers of the simulation view and the editor map. Each is
// called with the right canvas's context current and its viewport set; the
// caller presents the frame. Immediate mode, rebuilt on every call. The 2-D
// and map renderers walk the grid on the field's cursors and scratch vertices,
// so the field is taken by non-const reference (the 3-D surface, which keeps
// its indices local, takes it alike).
#ifndef PLIMO_RENDER_RENDERERS_H
#define PLIMO_RENDER_RENDERERS_H

#include "WaveField.h"

/// Model coordinate of mesh vertex index a (1 ... 70): (a - 0.5) / 35 - 1.
double gridCoord(int a);

/// Height of mesh vertex (p, q), p and q in 1 ... 70: 0 next to a wall or
/// mark, else half the sum of the four surrounding displacements.
double vertexHeight(const WaveField& field, int p, int q);

/// Sets the current colour of mesh vertex (p, q) in the solid style.
void vertexColour(const WaveField& field, int p, int q);

/// The 3-D view: fog, projection, camera, rotations (degrees), the scale
/// zoom + 6, the lift along the model's height axis, axes, cube and surface.
/// Does not clear; the caller clears colour and depth first.
void drawSurface3D(WaveField& field, double aspect, int spin, int angleX, int angleY, int angleZ, float zoom,
                   float lift);

/// The 2-D lines view: 70 stacked profile lines. width and height in pixels.
void drawLines2D(WaveField& field, double width, double height, float zoom);

/// The flat 2-D view: one square point per interior cell. width and height in
/// pixels; the aspect is their integer quotient but at least 1, so a canvas
/// narrower than high shows the map as a square one would, cut at the right.
/// A height of 0 draws nothing, not even the clear (there is no quotient to form).
void drawFlat2D(WaveField& field, int width, int height, float zoom);

/// The simulation view as the window shows it: the renderer `viewMode`
/// chooses, with the dials' rotations (degrees) and zooms from the view
/// settings and `spin` (degrees) of automatic rotation. width and height in
/// pixels, both above 0. The 3-D view clears colour and depth first.
void drawSimulation(WaveField& field, int width, int height, int spin);

/// The editor map's cells: walls orange, the rest dark brown. Size in pixels.
void drawEditorCells(WaveField& field, double width, double height);

/// The editor map's sources, yellow, over the cells. Size in pixels.
void drawSources(WaveField& field, double width, double height);

/// The preview of a wall line: 101 one-pixel points, ends in map coordinates.
void drawDragLine(WaveField& field, float x0, float y0, float x1, float y1);

#endif
