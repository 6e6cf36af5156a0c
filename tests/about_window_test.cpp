// The About dialog in-process under Xvfb with the real toolkit and Mesa: its
// layout and text, the animation timer with its forced refreshes, the ball
// caught and thrown with the toolkit's own mouse messages, and the pixels of
// the drawn ball.
#include "AboutWindow.h"
#include "Ball.h"
#include "TestApp.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// After gtest: Xlib defines macros (None, Bool) that gtest's names collide with.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

/// A frame that counts the update messages it sends itself. forceRefresh
/// makes every widget send itself SEL_UPDATE, while the idle-time refresh
/// sends them from the application, so the count is the forced ones only.
class RefreshProbe : public FXFrame {
    FXDECLARE(RefreshProbe)
protected:
    RefreshProbe() {}

public:
    int forced = 0;
    explicit RefreshProbe(FXComposite* parent) : FXFrame(parent) {}
    long onUpdate(FXObject* sender, FXSelector sel, void* ptr) {
        if (sender == this) ++forced;
        return FXFrame::onUpdate(sender, sel, ptr);
    }
};

FXDEFMAP(RefreshProbe) RefreshProbeMap[] = {
    FXMAPFUNC(SEL_UPDATE, 0, RefreshProbe::onUpdate),
};
FXIMPLEMENT(RefreshProbe, FXFrame, RefreshProbeMap, ARRAYNUMBER(RefreshProbeMap))

/// Polls a modally running About window and closes it, as the user would with
/// Escape, once it has ticked `wantTicks` times (or after `maxPolls` polls).
/// Records whether the animation timer was pending at every poll.
class ModalCloser : public FXObject {
    FXDECLARE(ModalCloser)
protected:
    ModalCloser() {}

public:
    enum { ID_POLL = 1 };
    static constexpr FXuint POLL_MS = 20;
    AboutWindow* dialog = nullptr;
    int wantTicks = 0;
    int maxPolls = 500;
    int polls = 0;
    int pollsWithTimer = 0;

    ModalCloser(AboutWindow* d, int ticks) : dialog(d), wantTicks(ticks) {
        testApp()->addTimeout(this, ID_POLL, POLL_MS);
    }
    ~ModalCloser() { testApp()->removeTimeout(this, ID_POLL); }
    long onPoll(FXObject*, FXSelector, void*) {
        ++polls;
        if (testApp()->hasTimeout(dialog, AboutWindow::ID_ABOUTTIMEOUT)) ++pollsWithTimer;
        if (dialog->getTickCount() >= wantTicks || polls >= maxPolls)
            dialog->handle(this, FXSEL(SEL_COMMAND, FXDialogBox::ID_CANCEL), nullptr);
        else
            testApp()->addTimeout(this, ID_POLL, POLL_MS);
        return 1;
    }
};

FXDEFMAP(ModalCloser) ModalCloserMap[] = {
    FXMAPFUNC(SEL_TIMEOUT, ModalCloser::ID_POLL, ModalCloser::onPoll),
};
FXIMPLEMENT(ModalCloser, FXObject, ModalCloserMap, ARRAYNUMBER(ModalCloserMap))

struct BallState {
    double x, y, vx, vy;
};

BallState ballNow() { return {ballX, ballY, ballVX, ballVY}; }

/// The ball after `frames` free frames from `start`; leaves the globals as they were.
BallState advancedBall(const BallState& start, int frames) {
    const BallState saved = ballNow();
    ballX = start.x, ballY = start.y, ballVX = start.vx, ballVY = start.vy;
    for (int k = 0; k < frames; ++k) advanceBall();
    const BallState result = ballNow();
    ballX = saved.x, ballY = saved.y, ballVX = saved.vx, ballVY = saved.vy;
    return result;
}

void expectBallAt(const BallState& want, const char* what) {
    EXPECT_EQ(ballX, want.x) << what;
    EXPECT_EQ(ballY, want.y) << what;
    EXPECT_EQ(ballVX, want.vx) << what;
    EXPECT_EQ(ballVY, want.vy) << what;
}

/// As expectBallAt, allowing the rounding of the pixel mapping.
void expectBallNear(const BallState& want, const char* what) {
    EXPECT_DOUBLE_EQ(ballX, want.x) << what;
    EXPECT_DOUBLE_EQ(ballY, want.y) << what;
    EXPECT_EQ(ballVX, want.vx) << what;
    EXPECT_EQ(ballVY, want.vy) << what;
}

/// One timer tick, delivered as the toolkit delivers it.
void tick(AboutWindow* w) {
    w->handle(testApp(), FXSEL(SEL_TIMEOUT, AboutWindow::ID_ABOUTTIMEOUT), nullptr);
}

/// A mouse message with the pointer at (x, y) in canvas pixels, sent to the
/// canvas's target as the canvas forwards it.
void mouse(AboutWindow* w, FXSelector type, int x, int y) {
    FXGLCanvas* canvas = w->getCanvas();
    FXEvent ev;
    ev.type = type;
    ev.win_x = x;
    ev.win_y = y;
    ev.root_x = x;
    ev.root_y = y;
    ev.code = LEFTBUTTON;
    ev.state = (type == SEL_LEFTBUTTONPRESS || (type == SEL_MOTION && w->isBallHeld())) ? LEFTBUTTONMASK : 0;
    canvas->getTarget()->handle(canvas, FXSEL(type, canvas->getSelector()), &ev);
}

/// What one drawn frame emitted, from OpenGL feedback mode.
struct Emitted {
    int points = 0;
    int otherTokens = 0;
    GLfloat x = 0, y = 0, grey[3] = {0, 0, 0};
};

/// Steps the ball while the canvas's context is in feedback mode.
Emitted stepInFeedback(AboutWindow* w) {
    FXGLCanvas* canvas = w->getCanvas();
    std::vector<GLfloat> buf(1024);
    EXPECT_TRUE(canvas->makeCurrent());
    glFeedbackBuffer(static_cast<GLsizei>(buf.size()), GL_3D_COLOR, buf.data());
    glRenderMode(GL_FEEDBACK);
    canvas->makeNonCurrent();
    w->stepBall();
    canvas->makeCurrent();
    const GLint n = glRenderMode(GL_RENDER);
    canvas->makeNonCurrent();
    Emitted e;
    for (GLint k = 0; k < n;) {
        if (buf[k] == GL_POINT_TOKEN) {
            ++e.points;
            e.x = buf[k + 1];
            e.y = buf[k + 2];
            for (int c = 0; c < 3; ++c) e.grey[c] = buf[k + 4 + c];
            k += 1 + 3 + 4;  // token, x y z, r g b a
        } else {
            ++e.otherTokens;
            break;
        }
    }
    return e;
}

/// RGB pixels of a canvas, rows from the bottom as OpenGL counts them.
using Pixels = std::vector<unsigned char>;

/// The frame as OpenGL rendered it: the back buffer, which Mesa keeps after
/// the swap (its front buffer of a window cannot be read back).
Pixels renderedPixels(FXGLCanvas* canvas) {
    const int w = canvas->getWidth(), h = canvas->getHeight();
    Pixels px(static_cast<size_t>(w) * h * 3);
    canvas->makeCurrent();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    canvas->makeNonCurrent();
    return px;
}

/// What the canvas shows on the screen (so the swap really presented it).
Pixels screenPixels(FXGLCanvas* canvas) {
    const int w = canvas->getWidth(), h = canvas->getHeight();
    Pixels px(static_cast<size_t>(w) * h * 3);
    testApp()->flush(true);
    Display* display = static_cast<Display*>(testApp()->getDisplay());
    XImage* image = XGetImage(display, canvas->id(), 0, 0, w, h, AllPlanes, ZPixmap);
    EXPECT_NE(image, nullptr);
    if (!image) return px;
    EXPECT_EQ(image->red_mask, 0xff0000ul);
    EXPECT_EQ(image->green_mask, 0x00ff00ul);
    EXPECT_EQ(image->blue_mask, 0x0000fful);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            unsigned char* p = &px[(static_cast<size_t>(h - 1 - y) * w + x) * 3];
            p[0] = static_cast<unsigned char>(pixel >> 16);
            p[1] = static_cast<unsigned char>(pixel >> 8);
            p[2] = static_cast<unsigned char>(pixel);
        }
    XDestroyImage(image);
    return px;
}

/// Checks that a 50 x 50 canvas is black but for one 5 x 5 square of grey
/// `level` centred on pixel (col, row).
void expectSquare(const Pixels& px, int col, int row, unsigned char level, const char* what) {
    int lit = 0, wrong = 0, minCol = 50, maxCol = -1, minRow = 50, maxRow = -1;
    for (int r = 0; r < 50; ++r)
        for (int c = 0; c < 50; ++c) {
            const unsigned char* p = &px[(static_cast<size_t>(r) * 50 + c) * 3];
            if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
            ++lit;
            if (p[0] != level || p[1] != level || p[2] != level) ++wrong;
            minCol = std::min(minCol, c), maxCol = std::max(maxCol, c);
            minRow = std::min(minRow, r), maxRow = std::max(maxRow, r);
        }
    EXPECT_EQ(lit, 25) << what << " at " << col << "," << row;
    EXPECT_EQ(wrong, 0) << what << ": every lit pixel has the ball's grey " << int(level);
    EXPECT_EQ(minCol, col - 2) << what;
    EXPECT_EQ(maxCol, col + 2) << what;
    EXPECT_EQ(minRow, row - 2) << what;
    EXPECT_EQ(maxRow, row + 2) << what;
}

class AboutWindowTest : public ::testing::Test {
protected:
    FXMainWindow* owner = nullptr;
    RefreshProbe* probe = nullptr;

    void SetUp() override {
        resetBall();
        // The owner stays unmapped so it never covers the dialog's pixels.
        owner = new FXMainWindow(testApp(), "Plimo", nullptr, nullptr, DECOR_ALL, 0, 0, 200, 100);
        probe = new RefreshProbe(owner);
        owner->create();
    }
    void TearDown() override {
        delete owner;
        drainEvents();
        resetBall();
    }

    std::unique_ptr<AboutWindow> makeAbout() {
        return std::make_unique<AboutWindow>(owner, "O Programie");
    }

    /// Creates and shows the dialog as the modal run does, waits until its
    /// canvas is laid out and has drawn, then stops the timer so the test
    /// drives the ticks.
    std::unique_ptr<AboutWindow> showAbout() {
        auto w = makeAbout();
        w->create();
        w->show(PLACEMENT_DEFAULT);
        FXGLCanvas* canvas = w->getCanvas();
        const bool ready = runEventLoopUntil(
            [&] { return canvas->getWidth() == 50 && canvas->shown() && w->getTickCount() >= 3; }, 5000);
        EXPECT_TRUE(ready) << "the dialog was laid out and ticked";
        testApp()->removeTimeout(w.get(), AboutWindow::ID_ABOUTTIMEOUT);
        return w;
    }
};

// The dialog's geometry, the read-only text line by line (entry 0 twice on
// the first line, a break after every line) and no scroll bars although the
// text is longer than the widget.
TEST_F(AboutWindowTest, LayoutAndText) {
    auto w = showAbout();
    EXPECT_EQ(w->getTitle(), FXString("O Programie"));
    EXPECT_EQ(w->getDecorations(), FXuint(DECOR_TITLE | DECOR_CLOSE | DECOR_BORDER | DECOR_RESIZE));
    EXPECT_EQ(w->getX(), 300);
    EXPECT_EQ(w->getY(), 200);
    EXPECT_EQ(w->getWidth(), 250);
    EXPECT_EQ(w->getHeight(), 300);
    FXGLCanvas* canvas = w->getCanvas();
    EXPECT_EQ(canvas->getWidth(), 50);
    EXPECT_EQ(canvas->getHeight(), 50);
    EXPECT_EQ(canvas->getParent()->getX(), 6) << "the canvas sits at the top left inside the padding";
    EXPECT_EQ(canvas->getParent()->getY(), 6);
    EXPECT_EQ(canvas->getTarget(), w.get());
    EXPECT_EQ(canvas->getSelector(), FXSelector(AboutWindow::ID_ABOUTCANVAS));
    EXPECT_TRUE(static_cast<FXGLVisual*>(canvas->getVisual())->isDoubleBuffer());

    FXText* text = w->getText();
    EXPECT_FALSE(text->isEditable());
    EXPECT_TRUE(text->getTextStyle() & TEXT_OVERSTRIKE);
    EXPECT_EQ(text->getTextColor(), FXRGB(0, 0, 0));
    EXPECT_EQ(text->getTarget(), nullptr);
    EXPECT_FALSE(text->horizontalScrollBar()->shown());
    EXPECT_FALSE(text->verticalScrollBar()->shown());
    EXPECT_GT(text->getContentHeight(), text->getViewportHeight()) << "the text is longer than the widget";

    const std::string blank(28, ' ');
    std::vector<std::string> want(36, blank);
    want[0] = blank + blank;
    want[2] = "\t\tPlimo v1.3" + std::string(18, ' ');
    want[3] = "\t" + std::string(19, ' ');
    want[4] = "autor:" + std::string(16, ' ');
    want[5] = "Dalmorek" + std::string(15, ' ');
    want[7] = "kontakt:" + std::string(20, ' ');
    want[9] = "dalmorek@example.org ";
    want[10] = "http://plimo.example.org/";
    want[12] = std::string(29, ' ');
    want[16] = "\t" + std::string(7, ' ');
    std::string expected;
    for (const std::string& line : want) expected += line + "\n";
    const FXString shown = text->getText();
    EXPECT_EQ(std::string(shown.text(), shown.length()), expected);
    EXPECT_EQ(text->countLines(0, text->getLength()), 36);
}

// Every tick re-arms the one-shot timer and moves the ball one frame; the
// first 256 ticks of each window, and only those, refresh every widget of the
// program. Ticks on a dialog that was never created draw nothing and do not fail.
TEST_F(AboutWindowTest, EveryTickReArmsTheTimerAndTheFirst256RefreshEverything) {
    auto w = makeAbout();
    EXPECT_TRUE(testApp()->hasTimeout(w.get(), AboutWindow::ID_ABOUTTIMEOUT)) << "armed by construction";
    w->getCanvas()->resize(50, 50);  // a size, but no window and no GL context to draw with
    const BallState start = ballNow();
    for (int k = 1; k <= 300; ++k) {
        testApp()->removeTimeout(w.get(), AboutWindow::ID_ABOUTTIMEOUT);
        tick(w.get());
        ASSERT_TRUE(testApp()->hasTimeout(w.get(), AboutWindow::ID_ABOUTTIMEOUT)) << "tick " << k;
        ASSERT_EQ(probe->forced, k < 256 ? k : 256) << "tick " << k;
        ASSERT_EQ(w->getTickCount(), k < 256 ? k : 256);
    }
    expectBallAt(advancedBall(start, 300), "one frame per tick");
}

// Run modally as the About command runs it: the timer ticks in the modal loop
// and is pending between ticks, each tick so far refreshed everything once,
// and closing the dialog ends the loop. A second window starts its own count
// and continues the ball where the first one left it.
TEST_F(AboutWindowTest, ModalRunsAnimateAndTheNextWindowContinuesTheBall) {
    const BallState start = ballNow();
    int firstTicks = 0;
    {
        auto w = makeAbout();
        ModalCloser closer(w.get(), 20);
        w->execute(PLACEMENT_DEFAULT);
        firstTicks = w->getTickCount();
        ASSERT_GE(firstTicks, 20) << "the timer ticked in the modal loop";
        EXPECT_LT(closer.polls, closer.maxPolls);
        EXPECT_EQ(closer.pollsWithTimer, closer.polls) << "the one-shot timer is re-armed on every tick";
        EXPECT_EQ(probe->forced, firstTicks);
        EXPECT_FALSE(w->shown());
        expectBallAt(advancedBall(start, firstTicks), "first window");
    }
    runEventLoopFor(50);  // a timer left behind would fire into the freed dialog here
    const BallState left = ballNow();
    EXPECT_NE(left.x, start.x);

    probe->forced = 0;
    auto second = makeAbout();
    EXPECT_EQ(second->getTickCount(), 0);
    expectBallAt(left, "construction keeps the ball");
    ModalCloser closer(second.get(), 5);
    second->execute(PLACEMENT_DEFAULT);
    const int secondTicks = second->getTickCount();
    EXPECT_GE(secondTicks, 5);
    EXPECT_EQ(probe->forced, secondTicks) << "each window refreshes on its own first ticks";
    expectBallAt(advancedBall(left, secondTicks), "second window continues");
}

// Catching, dragging and throwing with the toolkit's mouse messages: a press
// moves the ball under the pointer and holds it through ticks, a drag beyond
// the canvas keeps it there, the release throws it with (1, 1) and the next
// tick puts it back onto the corner it lies beyond. Motion without the button
// changes nothing; a window closed with the ball held leaves the next one free.
TEST_F(AboutWindowTest, CatchDragAndThrowTheBall) {
    auto w = showAbout();
    const double g = -9.8 * 0.01;

    ballVX = -1.0, ballVY = -3.0;
    mouse(w.get(), SEL_LEFTBUTTONPRESS, 10, 40);
    EXPECT_TRUE(w->isBallHeld());
    expectBallNear({-0.6, -0.6, 1.0, 1.0}, "press jumps to the pointer");
    for (int k = 0; k < 3; ++k) tick(w.get());
    expectBallNear({-0.6, -0.6, 1.0, 1.0}, "held through ticks");

    mouse(w.get(), SEL_MOTION, 60, -10);
    expectBallNear({1.4, 1.4, 1.0, 1.0}, "dragged beyond the top right corner, not clamped");
    tick(w.get());
    expectBallNear({1.4, 1.4, 1.0, 1.0}, "still held");

    mouse(w.get(), SEL_LEFTBUTTONRELEASE, 60, -10);
    EXPECT_FALSE(w->isBallHeld());
    tick(w.get());
    expectBallAt({1.0, 1.0, -1.0, -(1.0 + g)}, "let go beyond the corner: both components reverse");

    const BallState flying = ballNow();
    mouse(w.get(), SEL_MOTION, 25, 25);
    expectBallAt(flying, "motion without the button");

    // A click without motion: the ball starts from the pointer with (1, 1).
    mouse(w.get(), SEL_LEFTBUTTONPRESS, 25, 25);
    mouse(w.get(), SEL_LEFTBUTTONRELEASE, 25, 25);
    tick(w.get());
    expectBallAt({0.01, (1.0 + g) * 0.01, 1.0, 1.0 + g}, "thrown from the centre");

    mouse(w.get(), SEL_LEFTBUTTONPRESS, 5, 5);
    w.reset();
    auto next = makeAbout();
    EXPECT_FALSE(next->isBallHeld());
    const BallState held = ballNow();
    next->stepBall();
    expectBallAt(advancedBall(held, 1), "a new window starts with the ball free");
}

// Each frame is one grey point under the ball (in feedback mode), and on the
// screen a 5 x 5 square of that grey on black: darker low, white high up.
TEST_F(AboutWindowTest, DrawsTheBallAsAGreyPointOnBlack) {
    auto w = showAbout();
    const struct {
        int winX, winY;
        float grey;
        unsigned char level;
    } cases[] = {
        {20, 35, 0.55f, 140},  // ballY -0.4
        {25, 25, 0.75f, 191},  // centre line
        {5, 48, 0.29f, 74},    // near the floor: ballY -0.92
        {40, 10, 1.0f, 255},   // ballY 0.6: above 0.5 the grey is clamped to white
    };
    for (const auto& c : cases) {
        mouse(w.get(), SEL_LEFTBUTTONPRESS, c.winX, c.winY);
        const Emitted e = stepInFeedback(w.get());
        EXPECT_EQ(e.points, 1);
        EXPECT_EQ(e.otherTokens, 0);
        // The point lands under the pointer (GL counts rows from the bottom).
        EXPECT_FLOAT_EQ(e.x, c.winX);
        EXPECT_FLOAT_EQ(e.y, 50 - c.winY);
        for (GLfloat v : e.grey) EXPECT_NEAR(v, c.grey, 1e-6);

        w->stepBall();
        expectSquare(renderedPixels(w->getCanvas()), c.winX, 50 - c.winY, c.level, "rendered");
        expectSquare(screenPixels(w->getCanvas()), c.winX, 50 - c.winY, c.level, "on screen");
        mouse(w.get(), SEL_LEFTBUTTONRELEASE, c.winX, c.winY);
    }
}

}  // namespace
