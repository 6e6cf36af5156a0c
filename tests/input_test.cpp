// Pointer pixels to map coordinates, and the drag rules, without a window.
#include "MapPointer.h"
#include "ViewDrag.h"
#include "ViewSettings.h"

#include <gtest/gtest.h>

namespace {

// Each row pairs a pixel with its map coordinate on a 140-pixel canvas: x runs from -1 at pixel 0
// to +1 at pixel 140, y the other way, so pixel 35 gives x -0.5 and pixel 105 gives y -0.5.
TEST(MapPointer, CornersAndCentreOfTheCanvas) {
    const struct { float px, py, x, y; } table[] = {
        {0, 140, -1, -1}, {140, 0, 1, 1}, {70, 70, 0, 0}, {0, 0, -1, 1}, {35, 105, -0.5f, -0.5f},
    };
    for (const auto& row : table) {
        EXPECT_EQ(mapXOfPixel(row.px, 140), row.x) << row.px;
        EXPECT_EQ(mapYOfPixel(row.py, 140), row.y) << row.py;
    }
}

TEST(MapPointer, ClampKeepsTheFarEdgeItself) {
    EXPECT_EQ(clampToCanvas(-3, 140), 0.0f);
    EXPECT_EQ(clampToCanvas(500, 140), 140.0f);
    EXPECT_EQ(clampToCanvas(139.5f, 140), 139.5f);
}

// rotY, rotX, zoom3d and viewMode are shared globals, so the test resets them before it starts and
// again at its end.
TEST(ViewDrag, RotationAndZoomFollowThePointer) {
    resetViewSettings();
    applyViewDrag(2, 10, -5);
    EXPECT_EQ(rotY, 10);
    EXPECT_EQ(rotX, -5);
    applyViewDrag(3, 10, 10);
    EXPECT_EQ(zoom3d, 20.0f);
    applyViewDrag(0, 100, 100);
    EXPECT_EQ(zoom3d, 20.0f);
    // In the flat view, the same button-3 drag changes neither zoom.
    viewMode = VIEW_FLAT_2D;
    applyViewDrag(3, 10, 10);
    EXPECT_EQ(zoom3d, 20.0f);
    EXPECT_EQ(zoom2d, 0.0f);
    resetViewSettings();
}

TEST(ViewDrag, DialValueTruncatesAndStaysAnInt) {
    EXPECT_EQ(zoomDialValue(12.9f), 12);
    EXPECT_EQ(zoomDialValue(-12.9f), -12);
    // Values far past the int range must still come out as large ints of the right sign.
    EXPECT_GT(zoomDialValue(1e30f), 1000000000);
    EXPECT_LT(zoomDialValue(-1e30f), -1000000000);
}

}  // namespace
