// The editor map is drawn only when it can show something new, yet at every
// moment it is visible it shows what a fresh repaint would show.
#include "window_fixture.h"

#include <vector>

namespace {

constexpr int CONFIG_PAGE = 2;  ///< the tab that holds the map
constexpr int CONTROL_PAGE = 0;

class EditorMapTest : public WindowTest {
protected:
    // What the X server shows of the whole map, one 0xRRGGBB per pixel.
    std::vector<unsigned long> shownMap() const { return shownPixels(window->editCanvas); }

    // The map as its paint handler draws it now.
    std::vector<unsigned long> freshMap() {
        FXEvent event{};
        window->handle(window->editCanvas, FXSEL(SEL_PAINT, PlimoWindow::ID_EDITCANVAS), &event);
        return shownMap();
    }

    // The map on screen is the one a repaint gives, and it is not blank.
    void expectUpToDate(const char* when) {
        const auto shown = shownMap();
        ASSERT_FALSE(shown.empty()) << when;
        EXPECT_TRUE(shown == freshMap()) << "the map is out of date " << when;
    }

    void showPage(int page) {
        window->tabBook->setCurrent(page);
        // The tab book shows and hides the scrolling page that holds the frame.
        FXWindow* frame = (page == CONFIG_PAGE ? window->configFrame : window->controlFrame)->getParent();
        ASSERT_TRUE(runEventLoopUntil([&] { return frame->shown() != 0; }, 10000));
        runEventLoopFor(100);
    }

    FXint lastX = 0, lastY = 0;
    void onMap(FXuint type, FXint x, FXint y) {
        FXEvent event = pointerAt(x, y, lastX, lastY);
        send(window->editCanvas, type, event);
        lastX = x;
        lastY = y;
    }
    void step() { window->handle(testApp(), FXSEL(SEL_CHORE, PlimoWindow::ID_CHORE), nullptr); }
};

TEST_F(EditorMapTest, ShowsAFreshPictureThroughEditsTabsPausesAndSteps) {
    showPage(CONFIG_PAGE);
    expectUpToDate("after the page was opened while running");

    pause();
    onMap(SEL_RIGHTBUTTONRELEASE, 30, 30);
    expectUpToDate("after a source was set while paused");

    click(window->startButton);
    runEventLoopFor(100);
    expectUpToDate("after steps");

    onMap(SEL_MOTION, 20, 100);
    expectUpToDate("after the pointer moved over the map");
    onMap(SEL_LEFTBUTTONPRESS, 20, 100);
    onMap(SEL_MOTION, 70, 90);
    onMap(SEL_MOTION, 120, 80);
    expectUpToDate("with a wall line's preview");
    runEventLoopFor(100);
    expectUpToDate("with the preview while the steps go on");
    onMap(SEL_LEFTBUTTONRELEASE, 120, 80);
    expectUpToDate("after the wall line was let go");
    runEventLoopFor(100);
    expectUpToDate("after steps over the new wall");

    showPage(CONTROL_PAGE);
    click(window->clearButton);
    onMap(SEL_RIGHTBUTTONRELEASE, 100, 40);
    runEventLoopFor(100);
    showPage(CONFIG_PAGE);
    expectUpToDate("after a clear and a source while the page was hidden");

    pause();
    showPage(CONTROL_PAGE);
    showPage(CONFIG_PAGE);
    expectUpToDate("after the page was opened again while paused");
    click(window->clearButton);
    expectUpToDate("after a clear while paused");
}

TEST_F(EditorMapTest, DrawnOnlyWhenItCanShowSomethingNew) {
    showPage(CONFIG_PAGE);
    pause();
    const FXuint frames = window->editorMapFrames;
    for (int k = 0; k < 5; ++k) step();
    pause();
    EXPECT_EQ(window->editorMapFrames, frames) << "a step changes nothing on the map";

    onMap(SEL_RIGHTBUTTONRELEASE, 30, 30);
    EXPECT_EQ(window->editorMapFrames, frames + 1) << "a new source shows at once";

    showPage(CONTROL_PAGE);
    const FXuint hiddenFrames = window->editorMapFrames;
    click(window->clearButton);
    for (int k = 0; k < 5; ++k) step();
    pause();
    EXPECT_EQ(window->editorMapFrames, hiddenFrames) << "nothing is drawn on a hidden page";

    showPage(CONFIG_PAGE);
    EXPECT_GT(window->editorMapFrames, hiddenFrames) << "the page shown again is drawn";
    expectUpToDate("after the page came back");
}

}  // namespace
