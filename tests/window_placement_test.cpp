// Where the main window goes on screens of every size, with and without a
// window manager's frame and panels: the placement rule alone, then the window.
#include "WindowPlacement.h"
#include "window_fixture.h"

#include <vector>

namespace {

constexpr FXint WIDTH = 595, HEIGHT = 470;       // the window's own area when there is room
constexpr FXint MIN_WIDTH = 220, MIN_HEIGHT = 215;

struct PlacementCase {
    const char* name;
    WorkArea area;
    FrameExtents frame;
    WindowBox expected;
};

TEST(WindowPlacement, FramedWindowFitsTheWorkAreaOrKeepsItsCornerThere) {
    const PlacementCase cases[] = {
        {"large screen, no frame: centred", {0, 0, 1024, 768}, {0, 0, 0, 0}, {214, 149, 595, 470}},
        {"large screen, framed: the frame centred", {0, 0, 1024, 768}, {1, 1, 20, 4}, {214, 157, 595, 470}},
        {"panel at the top: centred below it", {0, 30, 1024, 738}, {1, 1, 20, 4}, {214, 172, 595, 470}},
        {"640x480, framed: shorter by the frame", {0, 0, 640, 480}, {1, 1, 20, 4}, {22, 20, 595, 456}},
        {"320x240, framed: narrower and shorter", {0, 0, 320, 240}, {1, 1, 20, 4}, {1, 20, 318, 216}},
        {"320x240, no frame", {0, 0, 320, 240}, {0, 0, 0, 0}, {0, 0, 320, 240}},
        {"800x300, no frame: centred across", {0, 0, 800, 300}, {0, 0, 0, 0}, {102, 0, 595, 300}},
        {"400x600, no frame: centred down", {0, 0, 400, 600}, {0, 0, 0, 0}, {0, 65, 400, 470}},
        {"smaller than the least: corner kept", {10, 20, 150, 100}, {2, 2, 18, 2}, {12, 38, 220, 215}},
        {"area off the origin", {100, 50, 300, 200}, {0, 0, 0, 0}, {100, 50, 300, 215}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowBox box = placeWindow(c.area, c.frame, WIDTH, HEIGHT, MIN_WIDTH, MIN_HEIGHT);
        EXPECT_EQ(box.x, c.expected.x);
        EXPECT_EQ(box.y, c.expected.y);
        EXPECT_EQ(box.width, c.expected.width);
        EXPECT_EQ(box.height, c.expected.height);
    }
}

// Squeezed to the least size, the pages scroll: the panel keeps its 160
// pixels beside their scroll bar, the first page shows its buttons, and on
// every page the last control scrolls into view, its page as wide as in a
// window that shows every page whole. The view, too narrow for its title,
// goes without it.
TEST_F(WindowTest, ShrunkToTheLeastSizeThePagesScrollAndKeepTheirWidth) {
    FXWindow* const lastControls[] = {window->aboutButton, window->axesCheck, window->pulsationCheck};
    const FXint pages = window->tabBook->numChildren() / 2;
    auto pageAt = [&](FXint i) { return dynamic_cast<FXScrollWindow*>(window->tabBook->childAtIndex(2 * i + 1)); };
    window->resize(700, 600);  // every page whole, even in the tests' font
    drainEvents();
    EXPECT_TRUE(window->viewTitle->shown());
    std::vector<FXint> wholeWidths;
    for (FXint i = 0; i < pages; ++i) {
        ASSERT_NE(pageAt(i), nullptr);
        wholeWidths.push_back(pageAt(i)->contentWindow()->getWidth());
    }

    window->resize(MIN_WIDTH, MIN_HEIGHT);
    drainEvents();
    FXWindow* panel = window->tabBook->getParent();
    const FXint bar = pageAt(0)->verticalScrollBar()->getDefaultWidth();
    EXPECT_EQ(panel->getWidth(), 160 + bar);
    EXPECT_EQ(panel->getX() + panel->getWidth(), MIN_WIDTH);
    EXPECT_GT(window->canvas->getWidth(), 0);
    EXPECT_FALSE(window->viewTitle->shown());
    for (FXButton* button : {window->startButton, window->pauseButton, window->exitButton, window->aboutButton}) {
        FXint x = 0, y = 0;
        button->translateCoordinatesTo(x, y, window, 0, button->getHeight());
        EXPECT_LE(y, window->statusbar->getY()) << button->getText().text();
    }
    for (FXint i = 0; i < pages; ++i) {
        SCOPED_TRACE(i);
        window->tabBook->setCurrent(i);
        ASSERT_TRUE(runEventLoopUntil([&] { return pageAt(i)->shown() != 0; }, 10000));
        drainEvents();
        FXScrollWindow* page = pageAt(i);
        EXPECT_EQ(page->contentWindow()->getWidth(), wholeWidths[i]);
        page->setPosition(0, -page->contentWindow()->getHeight());  // as far down as it goes
        drainEvents();
        FXint x = 0, top = 0, bottom = 0;
        lastControls[i]->translateCoordinatesTo(x, top, page, 0, 0);
        lastControls[i]->translateCoordinatesTo(x, bottom, page, 0, lastControls[i]->getHeight());
        EXPECT_GE(top, 0);
        EXPECT_LE(bottom, page->getHeight());
    }
}

}  // namespace
