/*
 * Turns pointer pixels on the editor map into map coordinates from -1 to +1, with y growing
 * upward.
 */
#include "MapPointer.h"

float clampToCanvas(float pixel, float size) {
    if (pixel < 0.0f) return 0.0f;
    if (pixel > size) return size;
    return pixel;
}

float mapXOfPixel(float px, float width) {
    return static_cast<float>((static_cast<double>(px) / width - 0.5) * 2.0);
}

float mapYOfPixel(float py, float height) {
    // With height 200, row 0 gives (0 - 0.5) * -2 = +1 and row 200 gives -1.
    return static_cast<float>((static_cast<double>(py) / height - 0.5) * -2.0);
}
