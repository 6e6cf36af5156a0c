#include "AboutWindow.h"

#include "Ball.h"

#include <GL/gl.h>

// The text lines. The blanks pad the lines of the read-only overstrike text.
const char* const aboutLines[ABOUT_LINE_COUNT] = {
    "                            ",  // 0: 28 spaces
    "                            ",  // 1: 28 spaces
    "\t\tPlimo v1.3                  ",  // 2: then 18 spaces
    "\t                   ",  // 3: then 19 spaces
    "autor:                ",  // 4: then 16 spaces
    "Dalmorek               ",  // 5: then 15 spaces
    "                            ",  // 6: 28 spaces
    "kontakt:                    ",  // 7: then 20 spaces
    "                            ",  // 8: 28 spaces
    "dalmorek@example.org ",  // 9: then 1 space
    "http://plimo.example.org/",  // 10: no padding
    "                            ",  // 11: 28 spaces
    "                             ",  // 12: 29 spaces
    "                            ",  // 13: 28 spaces
    "                            ",  // 14: 28 spaces
    "                            ",  // 15: 28 spaces
    "\t       ",  // 16: then 7 spaces
    "                            ",  // 17: 28 spaces
    "                            ",  // 18: 28 spaces
    "                            ",  // 19: 28 spaces
    "                            ",  // 20: 28 spaces
    "                            ",  // 21: 28 spaces
    "                            ",  // 22: 28 spaces
    "                            ",  // 23: 28 spaces
    "                            ",  // 24: 28 spaces
    "                            ",  // 25: 28 spaces
    "                            ",  // 26: 28 spaces
    "                            ",  // 27: 28 spaces
    "                            ",  // 28: 28 spaces
    "                            ",  // 29: 28 spaces
    "                            ",  // 30: 28 spaces
    "                            ",  // 31: 28 spaces
    "                            ",  // 32: 28 spaces
    "                            ",  // 33: 28 spaces
    "                            ",  // 34: 28 spaces
    "                            ",  // 35: 28 spaces
};

namespace {

constexpr FXint ABOUT_X = 300;             ///< dialog position on the screen, pixels
constexpr FXint ABOUT_Y = 200;
constexpr FXint ABOUT_WIDTH = 250;         ///< dialog size, pixels
constexpr FXint ABOUT_HEIGHT = 300;
constexpr FXint ABOUT_PAD = 6;             ///< dialog padding on every side
constexpr FXint FRAME_PAD = 4;             ///< padding of the frames inside the dialog
constexpr FXint FRAME_SPACING = 4;         ///< spacing between children, dialog and frames alike
constexpr FXint BALL_CANVAS_SIZE = 50;     ///< the ball canvas is a fixed square, pixels
constexpr FXint SEPARATOR_SIDE_PAD = 1;    ///< the groove line stops just short of the column's sides
constexpr FXuint ANIM_INTERVAL_MS = 10;    ///< one ball frame per timer tick
constexpr int FORCED_REFRESH_TICKS = 256;  ///< ticks that refresh the whole interface after opening
constexpr GLfloat BALL_POINT_SIZE = 5.0f;  ///< the ball's diameter, pixels
const FXColor TEXT_COLOUR = FXRGB(0, 0, 0);  ///< black

}  // namespace

// Map
// clang-format off
FXDEFMAP(AboutWindow) AboutWindowMap[] = {
    //________Message_Type_____________ID____________________________Message_Handler__________
    FXMAPFUNC(SEL_TIMEOUT,           AboutWindow::ID_ABOUTTIMEOUT, AboutWindow::onAboutTimeout),
    FXMAPFUNC(SEL_LEFTBUTTONPRESS,   AboutWindow::ID_ABOUTCANVAS,  AboutWindow::onBallPress),
    FXMAPFUNC(SEL_MOTION,            AboutWindow::ID_ABOUTCANVAS,  AboutWindow::onBallMotion),
    FXMAPFUNC(SEL_LEFTBUTTONRELEASE, AboutWindow::ID_ABOUTCANVAS,  AboutWindow::onBallRelease),
    FXMAPFUNC(SEL_DESTROY,           0,                            AboutWindow::onDestroyed),
};
// clang-format on

FXIMPLEMENT(AboutWindow, FXDialogBox, AboutWindowMap, ARRAYNUMBER(AboutWindowMap))

// Builds the widget tree top to bottom, arms the timer and fills the text.
AboutWindow::AboutWindow(FXWindow* owner, const FXString& title)
    : FXDialogBox(owner, title, DECOR_TITLE | DECOR_CLOSE | DECOR_BORDER | DECOR_RESIZE, ABOUT_X, ABOUT_Y,
                  ABOUT_WIDTH, ABOUT_HEIGHT, ABOUT_PAD, ABOUT_PAD, ABOUT_PAD, ABOUT_PAD, FRAME_SPACING,
                  FRAME_SPACING) {
    const FXuint fill = LAYOUT_FILL_X | LAYOUT_FILL_Y;
    // The fixed size wins over the fill hints: a square at the top left.
    canvasFrame = new FXVerticalFrame(this, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT | fill, 0, 0, BALL_CANVAS_SIZE,
                                      BALL_CANVAS_SIZE, 0, 0, 0, 0, FRAME_SPACING, FRAME_SPACING);
    aboutVisual = new FXGLVisual(getApp(), VISUAL_DOUBLEBUFFER);
    aboutCanvas = new FXGLCanvas(canvasFrame, aboutVisual, this, ID_ABOUTCANVAS, fill);
    bodyFrame = new FXHorizontalFrame(this, fill, 0, 0, 0, 0, FRAME_PAD, FRAME_PAD, FRAME_PAD, FRAME_PAD,
                                      FRAME_SPACING, FRAME_SPACING);
    textColumn = new FXVerticalFrame(bodyFrame, fill, 0, 0, 0, 0, FRAME_PAD, FRAME_PAD, FRAME_PAD, FRAME_PAD,
                                     FRAME_SPACING, FRAME_SPACING);
    textSeparator = new FXHorizontalSeparator(textColumn, SEPARATOR_GROOVE | LAYOUT_FILL_X, 0, 0, 0, 0,
                                              SEPARATOR_SIDE_PAD, SEPARATOR_SIDE_PAD, 0, 0);
    textFrame = new FXVerticalFrame(textColumn, FRAME_SUNKEN | FRAME_THICK | fill, 0, 0, 0, 0, FRAME_PAD,
                                    FRAME_PAD, FRAME_PAD, FRAME_PAD, FRAME_SPACING, FRAME_SPACING);
    aboutText = new FXText(textFrame, nullptr, 0,
                           TEXT_READONLY | TEXT_OVERSTRIKE | HSCROLLER_NEVER | VSCROLLER_NEVER | fill);
    aboutText->setTextColor(TEXT_COLOUR);
    getApp()->addTimeout(this, ID_ABOUTTIMEOUT, ANIM_INTERVAL_MS);
    lineBreak = "\n";
    lineCount = ABOUT_LINE_COUNT;
    // The first line shows entry 0 twice: setText puts it there before the loop appends it again.
    aboutText->setText(aboutLines[0]);
    for (int i = 0; i < lineCount; ++i) {
        aboutText->appendText(aboutLines[i]);
        aboutText->appendText(lineBreak);
    }
    tickCount = 0;
    ballHeld = 0;
}

// The timer must not fire into a dead dialog; the canvas draws through the
// visual, so it goes before it.
AboutWindow::~AboutWindow() {
    getApp()->removeTimeout(this, ID_ABOUTTIMEOUT);
    delete aboutCanvas;
    delete aboutVisual;
}

// One animation frame; the first ticks also refresh every widget of the program.
long AboutWindow::onAboutTimeout(FXObject*, FXSelector, void*) {
    if (tickCount < FORCED_REFRESH_TICKS) {
        getApp()->forceRefresh();
        ++tickCount;
    }
    getApp()->addTimeout(this, ID_ABOUTTIMEOUT, ANIM_INTERVAL_MS);
    stepBall();
    return 1;
}

// Catches the ball and lets it jump to the pointer at once.
long AboutWindow::onBallPress(FXObject* sender, FXSelector sel, void* ptr) {
    ballHeld = 1;
    onBallMotion(sender, sel, ptr);
    return 1;
}

// A held ball follows the pointer, also beyond the canvas.
long AboutWindow::onBallMotion(FXObject*, FXSelector, void* ptr) {
    if (ballHeld != 1) return 1;
    const FXEvent* event = static_cast<const FXEvent*>(ptr);
    placeBallAt(event->win_x, event->win_y, aboutCanvas->getWidth(), aboutCanvas->getHeight());
    stepBall();
    return 1;
}

// Lets the ball go; it flies off with the throw velocity on the next tick.
long AboutWindow::onBallRelease(FXObject*, FXSelector, void*) {
    ballHeld = 0;
    return 1;
}

// The toolkit reports SEL_DESTROY only for an X window that another client
// destroyed (`xdotool windowclose`, a session manager): our own destroy()
// forgets the window first. Its children went just before, so nothing is left
// to show: stop ticking and end the modal loop as the close box does, or the
// main window would wait for a dialog that is gone.
long AboutWindow::onDestroyed(FXObject* sender, FXSelector selector, void* event) {
    FXDialogBox::onDestroy(sender, selector, event);  // the toolkit forgets the X window
    getApp()->removeTimeout(this, ID_ABOUTTIMEOUT);
    getApp()->stopModal(this, FALSE);
    return 1;
}

// A held ball stays under the pointer; a free one moves on.
void AboutWindow::stepBall() {
    if (!ballHeld) advanceBall();
    drawBall();
}

// Clears the canvas and draws the ball as one grey point. The projection and
// modelview stay the identity, so ball coordinates are device coordinates.
void AboutWindow::drawBall() {
    const FXint width = aboutCanvas->getWidth();
    const FXint height = aboutCanvas->getHeight();
    // A canvas squeezed to nothing has no pixels; one not yet created has no
    // context; one whose window is gone, or going, has nothing to draw on (the
    // GL driver would fail on it and may take seconds to do so).
    if (width <= 0 || height <= 0 || !aboutCanvas->id() || (windowGone && windowGone(aboutCanvas))) return;
    if (!aboutCanvas->makeCurrent()) return;
    glViewport(0, 0, width, height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_DITHER);
    glPointSize(BALL_POINT_SIZE);
    const GLfloat grey = ballGrey();
    glColor3f(grey, grey, grey);
    glBegin(GL_POINTS);
    glVertex3d(ballX, ballY, 0.0);
    glEnd();
    if (aboutVisual->isDoubleBuffer()) aboutCanvas->swapBuffers();
    aboutCanvas->makeNonCurrent();
}
