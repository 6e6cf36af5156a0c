// Where the main window goes on screens of every size, with and without a
// window manager's frame and panels: the placement rule alone, then the
// window; and its pages on a window too short for them, scrolled by the wheel.
#include "ScrollingPage.h"
#include "WindowPlacement.h"
#include "window_fixture.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <string>
#include <vector>

namespace {

constexpr FXint WIDTH = 595, HEIGHT = 470;       // the window's own area when there is room
constexpr FXint MIN_WIDTH = 220, MIN_HEIGHT = 215;

struct PlacementCase {
    const char* name;
    WorkArea screen;
    WorkArea area;
    FrameExtents frame;
    WindowBox expected;
};

constexpr WorkArea XGA{0, 0, 1024, 768};        // the classroom projector's screen
constexpr FrameExtents OPENBOX{1, 1, 20, 5};    // openbox's frame: borders and a title bar
constexpr FXint HUGE_EXTENT = 2147483647;       // the largest a liar can say, as an int

TEST(WindowPlacement, FramedWindowFitsTheWorkAreaAndAlwaysTheScreen) {
    const PlacementCase cases[] = {
        {"large screen, no frame: centred", XGA, XGA, {0, 0, 0, 0}, {214, 149, 595, 470}},
        {"large screen, framed: the frame centred", XGA, XGA, {1, 1, 20, 4}, {214, 157, 595, 470}},
        {"panel at the top: centred below it", XGA, {0, 30, 1024, 738}, {1, 1, 20, 4}, {214, 172, 595, 470}},
        {"640x480, framed: shorter by the frame", {0, 0, 640, 480}, {0, 0, 640, 480}, {1, 1, 20, 4},
         {22, 20, 595, 456}},
        {"320x240, framed: narrower and shorter", {0, 0, 320, 240}, {0, 0, 320, 240}, {1, 1, 20, 4},
         {1, 20, 318, 216}},
        {"320x240, no frame", {0, 0, 320, 240}, {0, 0, 320, 240}, {0, 0, 0, 0}, {0, 0, 320, 240}},
        {"800x300, no frame: centred across", {0, 0, 800, 300}, {0, 0, 800, 300}, {0, 0, 0, 0},
         {102, 0, 595, 300}},
        {"400x600, no frame: centred down", {0, 0, 400, 600}, {0, 0, 400, 600}, {0, 0, 0, 0}, {0, 65, 400, 470}},
        {"area off the origin", XGA, {100, 50, 300, 250}, {0, 0, 0, 0}, {100, 50, 300, 250}},
        {"area reaching past the screen: the part on it", XGA, {-100, -100, 2000, 400}, {0, 0, 0, 0},
         {214, 0, 595, 300}},
        // Work areas and frames that no screen could have: the screen wins.
        {"area of 1x1 in the corner: not believed", XGA, {1023, 767, 1, 1}, OPENBOX, {214, 156, 595, 470}},
        {"area of 124x68 in the corner: not believed", XGA, {900, 700, 124, 68}, OPENBOX, {214, 156, 595, 470}},
        {"area smaller than the least size: not believed", XGA, {10, 20, 150, 100}, {2, 2, 18, 2},
         {214, 157, 595, 470}},
        {"area off the screen: not believed", XGA, {2000, 2000, 600, 600}, {0, 0, 0, 0}, {214, 149, 595, 470}},
        {"frame of 10000 on every side: not believed", XGA, XGA, {10000, 10000, 10000, 10000},
         {214, 149, 595, 470}},
        {"title bar of 3000: not believed", XGA, XGA, {1, 1, 3000, 5}, {214, 149, 595, 470}},
        {"frame of the largest int: not believed", XGA, XGA, {HUGE_EXTENT, HUGE_EXTENT, HUGE_EXTENT, HUGE_EXTENT},
         {214, 149, 595, 470}},
        {"left side of 1000: not believed", XGA, XGA, {1000, 0, 0, 0}, {214, 149, 595, 470}},
        {"title bar of 760: not believed", XGA, XGA, {0, 0, 760, 0}, {214, 149, 595, 470}},
        {"sides of 403 and 402: one pixel too many, not believed", XGA, XGA, {403, 402, 0, 0},
         {214, 149, 595, 470}},
        {"title bar of 554: one pixel too many, not believed", XGA, XGA, {0, 0, 554, 0}, {214, 149, 595, 470}},
        {"title bar of 553: the least height left, believed", XGA, XGA, {0, 0, 553, 0}, {214, 553, 595, 215}},
        {"sides of 402 each: the least width left, believed", XGA, XGA, {402, 402, 0, 0}, {402, 149, 220, 470}},
        {"screen smaller than the least size: the window shrinks to it", {0, 0, 200, 150}, {0, 0, 200, 150},
         OPENBOX, {1, 20, 198, 125}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowBox box = placeWindow(c.screen, c.area, c.frame, WIDTH, HEIGHT, MIN_WIDTH, MIN_HEIGHT);
        EXPECT_EQ(box.x, c.expected.x);
        EXPECT_EQ(box.y, c.expected.y);
        EXPECT_EQ(box.width, c.expected.width);
        EXPECT_EQ(box.height, c.expected.height);
        // Whatever the case, the framed window lies on the screen, title bar first.
        const FrameExtents& f = c.frame;
        const bool framedAcross = box.width + FXlong(f.left) + f.right <= c.screen.width;
        const bool framedDown = box.height + FXlong(f.top) + f.bottom <= c.screen.height;
        EXPECT_GE(box.x - (framedAcross ? f.left : 0), c.screen.x);
        EXPECT_GE(box.y - (framedDown ? f.top : 0), c.screen.y);
        EXPECT_LE(box.x + box.width + (framedAcross ? f.right : 0), c.screen.x + c.screen.width);
        EXPECT_LE(box.y + box.height + (framedDown ? f.bottom : 0), c.screen.y + c.screen.height);
        // And at its least size at least, wherever the screen holds that much.
        if (c.screen.width >= MIN_WIDTH) {
            EXPECT_GE(box.width, MIN_WIDTH);
        }
        if (c.screen.height >= MIN_HEIGHT) {
            EXPECT_GE(box.height, MIN_HEIGHT);
        }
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

/// Where a wheel click is turned over a short page: the window's size and a
/// row across the page, as a fraction of the page's height in view.
struct WheelCase {
    FXint width, height;
    double row;
};

// Real wheel clicks, sent through the X server: it hands a click only to a
// window that takes buttons, so what scrolls depends on the windows the
// server sees, which toolkit events sent to a widget would skip.
class WheelTest : public WindowTest {
protected:
    static constexpr unsigned WHEEL_DOWN = 5;  ///< the X button of a wheel click towards the page's end
    static constexpr FXuint ANSWER_MS = 5000;  ///< ample for one click to be handled, on a loaded machine
    static constexpr FXint STEP = 10;          ///< pixels between two points tried across a page
    static constexpr size_t MISSES_SHOWN = 3;  ///< a broken page fails after this many points, not all
    static constexpr FXint BESIDE_DIALS = 5;   ///< pixels from a page's right edge: blank beside the dials

    FXuint savedTooltipPause = 0;

    void SetUp() override {
        WindowTest::SetUp();
        pause();
        // A tooltip shown over a dial would stand between the pointer and the page.
        savedTooltipPause = testApp()->getTooltipPause();
        testApp()->setTooltipPause(24 * 3600 * 1000);
    }
    void TearDown() override {
        testApp()->setTooltipPause(savedTooltipPause);
        WindowTest::TearDown();
    }

    /// The window at `width` x `height` with page `index` shown; that page.
    ScrollingPage* showPage(FXint width, FXint height, FXint index) {
        window->resize(width, height);
        drainEvents();
        window->tabBook->setCurrent(index);
        ScrollingPage* page = pages()[index];
        EXPECT_TRUE(runEventLoopUntil([&] { return page->shown() != 0; }, ANSWER_MS));
        drainEvents();
        return page;
    }

    std::vector<ScrollingPage*> pages() const { return {window->controlPage, window->viewPage, window->configPage}; }

    /// Moves the pointer to (`x`, `y`) of `page`; returns the window under it.
    static FXWindow* pointerTo(ScrollingPage* page, FXint x, FXint y) {
        FXint rootX = 0, rootY = 0;
        page->translateCoordinatesTo(rootX, rootY, testApp()->getRootWindow(), x, y);
        XTestFakeMotionEvent(display(), -1, rootX, rootY, CurrentTime);
        return testApp()->findWindowAt(rootX, rootY);  // a round trip: the pointer is there
    }

    /// One wheel click down (towards the page's end) where the pointer is.
    static void wheelDown() {
        XTestFakeButtonEvent(display(), WHEEL_DOWN, True, CurrentTime);
        XTestFakeButtonEvent(display(), WHEEL_DOWN, False, CurrentTime);
        XFlush(display());
    }

    static Display* display() { return static_cast<Display*>(testApp()->getDisplay()); }

    /// A control greyed out ("Start." while the simulation runs) takes no
    /// input, the wheel included; frames and separators are not controls.
    static bool greyedOut(FXWindow* w) { return !w->isEnabled() && w->isMemberOf(FXMETACLASS(FXLabel)); }

    /// The part of `page` in view, pixels: its content's width (beside the
    /// scroll bar) and its own height.
    static FXint viewWidth(ScrollingPage* page) { return page->contentWindow()->getWidth(); }
    static FXint viewHeight(ScrollingPage* page) { return page->getHeight(); }

    /// Scrolls `page` back to its top once the wheel's last glide there is
    /// over: the scroll bar glides a click's way in small steps, and a glide
    /// still under way would carry the page off the top again.
    static void toTop(ScrollingPage* page) {
        FXScrollBar* bar = page->verticalScrollBar();
        EXPECT_TRUE(runEventLoopUntil([&] { return !testApp()->hasTimeout(bar, FXScrollBar::ID_TIMEWHEEL); },
                                      ANSWER_MS));
        page->setPosition(0, 0);
        drainEvents();
    }

    /// How far the page can scroll, pixels.
    static FXint scrollRange(ScrollingPage* page) { return page->contentWindow()->getHeight() - viewHeight(page); }
};

// Wherever the wheel turns over a page that scrolls (beside the dials, over
// the frames, the separators, the labels, the editor map), the page scrolls.
// Over a dial the dial turns and the page stays: the dial's own wheel. A
// control greyed out takes no input at all, the wheel included, and is left out.
TEST_F(WheelTest, TheWheelScrollsAShortPageWhereverItTurnsButOverADial) {
    const WheelCase cases[] = {{595, 300, 0.5}, {595, 300, 0.8}, {320, 240, 0.5}, {320, 240, 0.8}, {220, 215, 0.5}};
    std::vector<std::string> misses;
    for (const WheelCase& c : cases) {
        for (FXint index = 0; index < FXint(pages().size()) && misses.size() < MISSES_SHOWN; ++index) {
            ScrollingPage* page = showPage(c.width, c.height, index);
            if (!page->cut()) continue;
            const FXint y = FXint(c.row * viewHeight(page));
            FXint scrolled = 0, dialsTurned = 0;
            for (FXint x = 0; x < viewWidth(page) && misses.size() < MISSES_SHOWN; x += STEP) {
                toTop(page);
                const std::string where = std::to_string(c.width) + "x" + std::to_string(c.height) + ", page " +
                                          std::to_string(index) + " at (" + std::to_string(x) + ", " +
                                          std::to_string(y) + ")";
                FXWindow* under = pointerTo(page, x, y);
                ASSERT_NE(under, nullptr) << where;
                if (greyedOut(under)) continue;
                auto* dial = dynamic_cast<FXDial*>(under);
                const FXint dialBefore = dial ? dial->getValue() : 0;
                wheelDown();
                if (dial) {
                    if (runEventLoopUntil([&] { return dial->getValue() != dialBefore; }, ANSWER_MS)) ++dialsTurned;
                    else misses.push_back(where + ": the dial did not turn");
                    EXPECT_EQ(page->getYPosition(), 0) << where << ": the page scrolled under a dial";
                } else if (runEventLoopUntil([&] { return page->getYPosition() < 0; }, ANSWER_MS)) {
                    ++scrolled;
                } else {
                    misses.push_back(where + " over " + under->getClassName() + ": not scrolled");
                }
            }
            std::printf("%dx%d, page %d, row %d: scrolled at %d points, a dial turned at %d\n", c.width, c.height,
                        index, y, scrolled, dialsTurned);
        }
    }
    std::string all;
    for (const std::string& m : misses) all += m + "\n";
    EXPECT_TRUE(misses.empty()) << all;
}

// Beside the dials, the wheel takes each page that scrolls to its end: its
// last control ("Wektory XYZ" on "Widok") comes whole into view.
TEST_F(WheelTest, TheWheelBesideTheDialsTakesAPageToItsEnd) {
    constexpr int MOST_CLICKS = 100;  // far more than any page needs
    const FXint sizes[][2] = {{595, 300}, {320, 240}};
    FXWindow* const lastControls[] = {window->aboutButton, window->axesCheck, window->pulsationCheck};
    for (const auto& size : sizes) {
        for (FXint index = 0; index < FXint(pages().size()); ++index) {
            ScrollingPage* page = showPage(size[0], size[1], index);
            if (!page->cut()) continue;
            SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]) + ", page " + std::to_string(index));
            toTop(page);
            // The right edge, clear of the dials, which stand at the left.
            FXWindow* under = pointerTo(page, viewWidth(page) - BESIDE_DIALS, viewHeight(page) / 2);
            ASSERT_EQ(dynamic_cast<FXDial*>(under), nullptr);
            int clicks = 0;
            while (page->getYPosition() > -scrollRange(page) && clicks < MOST_CLICKS) {
                const FXint before = page->getYPosition();
                wheelDown();
                ++clicks;
                if (!runEventLoopUntil([&] { return page->getYPosition() != before; }, ANSWER_MS)) break;
            }
            EXPECT_EQ(page->getYPosition(), -scrollRange(page)) << "after " << clicks << " clicks";
            std::printf("%dx%d, page %d: scrolled %d of %d px in %d clicks\n", size[0], size[1], index,
                        -page->getYPosition(), scrollRange(page), clicks);
            FXint x = 0, top = 0, bottom = 0;
            FXWindow* last = lastControls[index];
            last->translateCoordinatesTo(x, top, page, 0, 0);
            last->translateCoordinatesTo(x, bottom, page, 0, last->getHeight());
            EXPECT_GE(top, 0);
            EXPECT_LE(bottom, viewHeight(page));
        }
    }
}

}  // namespace
