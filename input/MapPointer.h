// From pointer pixels on the editor map to map coordinates.
#ifndef PLIMO_INPUT_MAPPOINTER_H
#define PLIMO_INPUT_MAPPOINTER_H

/// Clamps a pixel position to 0 ... size (the size itself included, so a
/// pointer beyond the right or bottom edge lands exactly on it).
float clampToCanvas(float pixel, float size);

/// Map x of a pixel column: -1 at the left edge, +1 at `width`. In double,
/// returned as float.
float mapXOfPixel(float px, float width);

/// Map y of a pixel row: +1 at the top edge, -1 at `height`.
float mapYOfPixel(float py, float height);

#endif
