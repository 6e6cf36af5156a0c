// The main window's X window destroyed by another client, as a session
// manager or a crashed window manager does: the program stops stepping and
// drawing, quits, and prints nothing.
#include "Platform.h"
#include "PlimoApp.h"
#include "window_fixture.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

Display* appDisplay() { return static_cast<Display*>(testApp()->getDisplay()); }

// Destroys `window`'s X window through a connection of its own.
void destroyFromOutside(FXWindow* window) {
    Display* other = XOpenDisplay(DisplayString(appDisplay()));
    ASSERT_NE(other, nullptr);
    XDestroyWindow(other, static_cast<Window>(window->id()));
    XSync(other, False);
    XCloseDisplay(other);
}

// An id that names no window: one made and destroyed by another client.
Window missingWindow() {
    Display* other = XOpenDisplay(DisplayString(appDisplay()));
    if (!other) return None;
    const Window gone = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(other, gone);
    XSync(other, False);
    XCloseDisplay(other);
    return gone;
}

/// A main window over an error handler that knows of no window gone and has
/// printed nothing yet, as in a program just started (the handler is
/// process-wide, and earlier tests destroyed windows of theirs).
class DestroyedTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        quietDeadWindowErrors(testApp());
    }
};

// Counts the X errors that reach the handler, then hands them on.
int errorsSeen = 0;
XErrorHandler nextHandler = nullptr;
int countError(Display* display, XErrorEvent* error) {
    ++errorsSeen;
    return nextHandler(display, error);
}

TEST_F(DestroyedTest, DestroyedByAnotherClientQuitsQuietlyAndStopsStepping) {
    runEventLoopFor(50);  // running and drawing
    testing::internal::CaptureStderr();
    destroyFromOutside(window);
    const bool quit = runEventLoopUntilQuit(5000);
    const WaveField atQuit = waveField;
    runEventLoopFor(100);
    const std::string printed = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(quit) << "the application is asked to quit";
    EXPECT_EQ(window->id(), 0u) << "the toolkit forgot the X window";
    EXPECT_EQ(window->running, 0);
    EXPECT_FALSE(testApp()->hasChore(window, PlimoWindow::ID_CHORE));
    EXPECT_EQ(std::memcmp(&atQuit, &waveField, sizeof atQuit), 0) << "no step after the window is gone";
    EXPECT_EQ(printed, "");
}

TEST_F(DestroyedTest, CanvasesWhoseDestroyNoticeHasArrivedAreNotDrawn) {
    pause();
    EXPECT_FALSE(PlimoApp::windowDestroyed(window->canvas));
    EXPECT_FALSE(PlimoApp::windowDestroyed(window->editCanvas));

    destroyFromOutside(window);
    XSync(appDisplay(), False);  // the notices are read, not yet handled
    ASSERT_NE(window->canvas->id(), 0u);
    EXPECT_TRUE(PlimoApp::windowDestroyed(window->canvas));
    EXPECT_TRUE(PlimoApp::windowDestroyed(window->editCanvas));
    EXPECT_TRUE(PlimoApp::windowDestroyed(window));

    // Drawing would send the GL driver to the dead windows: no request may fail.
    errorsSeen = 0;
    nextHandler = XSetErrorHandler(countError);
    for (int mode : {VIEW_3D, VIEW_LINES_2D, VIEW_FLAT_2D}) {
        viewMode = mode;
        window->redrawViews();
    }
    XSync(appDisplay(), False);
    XSetErrorHandler(nextHandler);
    EXPECT_EQ(errorsSeen, 0);
    EXPECT_TRUE(runEventLoopUntilQuit(5000));
}

// Clears window `id` `times` times and returns what was printed meanwhile.
std::string printedWhileClearing(Window id, int times) {
    testing::internal::CaptureStderr();
    for (int i = 0; i < times; ++i) XClearWindow(appDisplay(), id);
    XSync(appDisplay(), False);
    return testing::internal::GetCapturedStderr();
}

// About a window nobody destroyed under us, the first error is printed, never a stream.
TEST_F(DestroyedTest, ErrorsAboutOtherMissingWindowsArePrintedOnce) {
    pause();
    const std::string printed = printedWhileClearing(missingWindow(), 3);
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    EXPECT_NE(printed.find("BadWindow"), std::string::npos) << printed;
}

// Once the server says a window of ours is gone, that and what follows about
// missing drawables say only what its DestroyNotify will.
TEST_F(DestroyedTest, ErrorsAboutOurDestroyedWindowsAndWhatFollowsAreDropped) {
    pause();
    const Window canvasWindow = static_cast<Window>(window->canvas->id());
    destroyFromOutside(window);
    EXPECT_EQ(printedWhileClearing(canvasWindow, 3), "");
    EXPECT_EQ(printedWhileClearing(missingWindow(), 3), "");
    EXPECT_TRUE(runEventLoopUntilQuit(5000));
}

}  // namespace
