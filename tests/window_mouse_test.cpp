// The mouse on both canvases, sent as the toolkit's own button and motion
// events: rotate and zoom drags with their cursors and dials, wall lines and
// sources on the editor map.
#include "window_fixture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

namespace {

// Each event goes straight to a canvas, and the fixture keeps the last pointer position, so every
// event carries both the new point and the one before it; the pause() after the base setup comes
// before any event is sent.
class MouseTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        pause();
    }

    // A press, the motion to (x, y) from the last position, and so on.
    FXint lastX = 0, lastY = 0;
    // The event is built from the old lastX and lastY before they are overwritten, so the handler
    // can take the movement from the previous point; presses and releases move that point too.
    void press(FXWindow* canvas, FXuint type, FXint x, FXint y) {
        FXEvent event = pointerAt(x, y, lastX, lastY);
        send(canvas, type, event);
        lastX = x;
        lastY = y;
    }
    // Motion goes through press, so a move without a button still updates lastX and lastY for the
    // next event.
    void moveTo(FXWindow* canvas, FXint x, FXint y) { press(canvas, SEL_MOTION, x, y); }

    // While a drag holds the grab, the canvas's drag cursor is what the user sees, not the
    // window's default cursor.
    FXCursor* shownCursor() const { return window->canvas->getDragCursor(); }
};

// From (100, 100) to (90, 60) the pointer goes 10 left and 40 up, giving rotX 40 from the vertical
// step and rotY 10 from the horizontal one.
TEST_F(MouseTest, LeftDragRotatesPastTheDialsRange) {
    press(window->canvas, SEL_LEFTBUTTONPRESS, 100, 100);
    EXPECT_EQ(window->dragMode, PlimoWindow::DRAG_ROTATE);
    EXPECT_EQ(window->getDefaultCursor(), window->rotateCursor);
    EXPECT_EQ(shownCursor(), window->rotateCursor) << "the canvas holds the grab and shows the cursor";
    moveTo(window->canvas, 90, 60);  // 10 left, 40 up
    EXPECT_EQ(rotX, 40);
    EXPECT_EQ(rotY, 10);
    EXPECT_EQ(window->rotXDial->getValue(), 40);
    // Each move goes 100 further up (y = -40, -140 … -440), adding 500 to rotX: 40 + 500 = 540,
    // while the dial is held at 360.
    for (int k = 0; k < 5; ++k) moveTo(window->canvas, 90, 60 - 100 * (k + 1));
    EXPECT_EQ(rotX, 540) << "the drag has no limit";
    EXPECT_EQ(window->rotXDial->getValue(), 360) << "the dial stops at its end";
    press(window->canvas, SEL_LEFTBUTTONRELEASE, 90, -440);
    EXPECT_EQ(window->dragMode, PlimoWindow::DRAG_NONE);
    EXPECT_EQ(window->getDefaultCursor(), window->arrowCursor);
    EXPECT_EQ(shownCursor(), window->arrowCursor);
    moveTo(window->canvas, 10, 10);
    EXPECT_EQ(rotX, 540) << "moving without a button changes nothing";
}

// The move to (90, 90) steps 10 on each axis, and the two add up to a zoom of 20; the move back
// steps -10 and -10 and returns it to 0.
TEST_F(MouseTest, RightDragZoomsAndDiagonalsCountBothWays) {
    press(window->canvas, SEL_RIGHTBUTTONPRESS, 100, 100);
    EXPECT_EQ(window->dragMode, PlimoWindow::DRAG_ZOOM);
    EXPECT_EQ(shownCursor(), window->zoomCursor);
    moveTo(window->canvas, 90, 90);
    EXPECT_EQ(zoom3d, 20.0f);
    EXPECT_EQ(window->zoomDial->getValue(), 20);
    moveTo(window->canvas, 100, 100);
    EXPECT_EQ(zoom3d, 0.0f);
    press(window->canvas, SEL_RIGHTBUTTONRELEASE, 100, 100);
    EXPECT_EQ(window->dragMode, PlimoWindow::DRAG_NONE);
    EXPECT_EQ(shownCursor(), window->arrowCursor);
}

// In the lines view, (50, 50) to (40, 45) adds 10 + 5 = 15 to zoom2d; the move to (100, 100) would
// take away 115 more, but the zoom stops at 0, and the 3-D zoom and rotation are untouched.
TEST_F(MouseTest, LinesViewZoomStopsAtZeroAndFlatViewTakesNoDrag) {
    viewMode = VIEW_LINES_2D;
    press(window->canvas, SEL_LEFTBUTTONPRESS, 50, 50);
    EXPECT_EQ(window->dragMode, PlimoWindow::DRAG_NONE) << "no rotation in 2-D";
    press(window->canvas, SEL_RIGHTBUTTONPRESS, 50, 50);
    moveTo(window->canvas, 40, 45);
    EXPECT_EQ(zoom2d, 15.0f);
    moveTo(window->canvas, 100, 100);
    EXPECT_EQ(zoom2d, 0.0f);
    EXPECT_EQ(zoom3d, 0.0f);
    EXPECT_EQ(rotX, 0);
    press(window->canvas, SEL_RIGHTBUTTONRELEASE, 100, 100);

    viewMode = VIEW_FLAT_2D;
    for (FXuint type : {SEL_LEFTBUTTONPRESS, SEL_RIGHTBUTTONPRESS}) {
        press(window->canvas, type, 10, 10);
        moveTo(window->canvas, 0, 0);
        EXPECT_EQ(window->dragMode, PlimoWindow::DRAG_NONE);
    }
    EXPECT_EQ(zoom2d, 0.0f);
}

// A left press during a right drag switches to rotating, and the left release then ends the drag
// outright, so later motion changes neither zoom nor rotation.
TEST_F(MouseTest, LeftReleaseEndsAZoomDragWhileRightIsHeld) {
    press(window->canvas, SEL_RIGHTBUTTONPRESS, 100, 100);
    press(window->canvas, SEL_LEFTBUTTONPRESS, 100, 100);
    EXPECT_EQ(window->dragMode, PlimoWindow::DRAG_ROTATE) << "the latest press decides";
    press(window->canvas, SEL_LEFTBUTTONRELEASE, 100, 100);
    EXPECT_EQ(window->dragMode, PlimoWindow::DRAG_NONE);
    EXPECT_EQ(shownCursor(), window->arrowCursor);
    moveTo(window->canvas, 50, 50);
    EXPECT_EQ(zoom3d, 0.0f);
    EXPECT_EQ(rotX, 0);
}

// Cells of the field carrying `flag`, as (i, j).
std::vector<std::pair<int, int>> cellsWith(std::int32_t flag) {
    // The loop walks i first and j inside it, so cells come out ordered by column, then row; the
    // front() and back() checks and the comparison of walls with marks depend on that order.
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i < GRID_N; ++i)
        for (int j = 0; j < GRID_N; ++j)
            if (waveField.cellFlags[cellAt(i, j)] & flag) cells.emplace_back(i, j);
    return cells;
}

// Marks follow the pointer while the left button is held, and only the release turns them into
// wall cells; a second press during the drag keeps the line's start.
TEST_F(MouseTest, DragOnTheEditorMarksThenDrawsAWall) {
    waveField.clearScene();
    FXGLCanvas* map = window->editCanvas;
    // With the move to the start point first, lastX and lastY already equal the press's point, so
    // the press carries no movement.
    moveTo(map, 11, 71);
    press(map, SEL_LEFTBUTTONPRESS, 11, 71);
    EXPECT_EQ(window->lineDragging, 1);
    moveTo(map, 71, 71);
    const auto marksMidway = cellsWith(CELL_MARK);
    EXPECT_FALSE(marksMidway.empty());
    moveTo(map, 131, 71);
    press(map, SEL_LEFTBUTTONPRESS, 60, 10);  // a second press does not move the start
    EXPECT_EQ(window->lineStartX, 11.0f);
    const auto marks = cellsWith(CELL_MARK);
    EXPECT_GT(marks.size(), marksMidway.size()) << "the marks follow the pointer";
    EXPECT_TRUE(cellsWith(CELL_WALL).empty()) << "no wall before the release";

    press(map, SEL_LEFTBUTTONRELEASE, 131, 71);
    EXPECT_EQ(window->lineDragging, 0);
    EXPECT_TRUE(cellsWith(CELL_MARK).empty());
    const auto walls = cellsWith(CELL_WALL);
    EXPECT_EQ(walls, marks) << "the wall lies where the marks were";
    // Pixel 11 of 140 is map x -0.843, cell 6; pixel 131 is 0.871, cell 66;
    // row 71 is map y -0.014, cell 35.
    EXPECT_EQ(walls.front(), std::make_pair(6, 35));
    EXPECT_EQ(walls.back(), std::make_pair(66, 35));
    // One cell per column on row 35, from column 6 to column 66: 66 - 6 + 1 = 61.
    EXPECT_EQ(walls.size(), 61u);
}

// A pointer past the map is held at its edges, so the end lands at pixel (140, 0), map (1, 1). The
// line ends where the last motion left it, whatever the release's position.
TEST_F(MouseTest, DragFromAndToOutsideTheMapEndsOnItsEdges) {
    waveField.clearScene();
    FXGLCanvas* map = window->editCanvas;
    press(map, SEL_LEFTBUTTONPRESS, 0, 0);
    moveTo(map, 400, -300);  // beyond the right and top edges: map (1, 1)
    EXPECT_EQ(window->lineEndX, 140.0f);
    EXPECT_EQ(window->lineEndY, 0.0f);
    press(map, SEL_LEFTBUTTONRELEASE, 900, 900);  // the release's own position is not used
    const auto walls = cellsWith(CELL_WALL);
    ASSERT_FALSE(walls.empty());
    for (const auto& cell : walls) EXPECT_EQ(cell.second, 70);
    EXPECT_EQ(walls.front().first, 1);
    EXPECT_EQ(walls.back().first, 70) << "the edge cell is reached";

    waveField.clearScene();
    press(map, SEL_LEFTBUTTONPRESS, 70, 70);
    moveTo(map, -50, 500);  // beyond the left and bottom edges: map (-1, -1)
    press(map, SEL_LEFTBUTTONRELEASE, -50, 500);
    EXPECT_TRUE(waveField.cellFlags[cellAt(1, 1)] & CELL_WALL);
}

// Only the right release acts; each release flips the source flag of the cell under the pointer,
// here (18, 18).
TEST_F(MouseTest, RightReleaseTogglesTheSourceUnderThePointer) {
    waveField.clearScene();
    FXGLCanvas* map = window->editCanvas;
    press(map, SEL_RIGHTBUTTONPRESS, 35, 105);
    EXPECT_TRUE(cellsWith(CELL_SOURCE).empty()) << "the press does nothing";
    press(map, SEL_RIGHTBUTTONRELEASE, 35, 105);
    const auto sources = cellsWith(CELL_SOURCE);
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0], std::make_pair(18, 18));
    press(map, SEL_RIGHTBUTTONRELEASE, 35, 105);
    EXPECT_TRUE(cellsWith(CELL_SOURCE).empty()) << "toggled twice, gone again";
}

// What the X server shows at pixel (x, y) of a window, as 0xRRGGBB.
unsigned long shownPixel(FXWindow* window, FXint x, FXint y) {
    // XSync waits until the server has handled every earlier request, so the pixel read reflects
    // what was drawn. A failed read gives ~0ul, which no 24-bit colour can equal, and the mask
    // drops any bits above the colour.
    auto* display = static_cast<Display*>(testApp()->getDisplay());
    XSync(display, False);
    XImage* image = XGetImage(display, window->id(), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return ~0ul;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
    XDestroyImage(image);
    return pixel;
}

// Opens the map's tab and waits until it is laid out and painted.
void showMapTab(PlimoWindow* window) {
    // Page 2 is the one holding the map; the wait of up to 10000 ms ends once the frame's parent
    // is shown, and a further 100 ms lets painting finish. A failed ASSERT returns only from this
    // helper.
    window->tabBook->setCurrent(2);
    ASSERT_TRUE(runEventLoopUntil([&] { return window->configFrame->getParent()->shown() != 0; }, 10000));
    runEventLoopFor(100);
}

// The row is written as 140 - 69 because map rows count up from the bottom of the 140-pixel
// canvas, while X image rows count down from the top.
TEST_F(MouseTest, MapOpenedWhilePausedIsPainted) {
    waveField.clearScene();
    showMapTab(window);
    // Cell (36, 36) shows its own floor colour, dark brown (0.3, 0.2, 0.1).
    EXPECT_EQ(shownPixel(window->editCanvas, 69, 140 - 69), 0x4c331au);
}

// The release alone, with no press before it, places the source, and its yellow shows without any
// extra loop run beyond shownPixel's XSync.
TEST_F(MouseTest, RightReleaseShowsTheSourceOnTheMapAtOnce) {
    waveField.clearScene();
    showMapTab(window);
    // The point of cell (36, 36) covers pixels 68 ... 72 across and up.
    press(window->editCanvas, SEL_RIGHTBUTTONRELEASE, 70, 70);
    EXPECT_EQ(shownPixel(window->editCanvas, 70, 140 - 70), 0xffff00u);
}

}  // namespace
