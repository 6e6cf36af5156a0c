// The About dialog: the program's name, author and contact addresses in a
// read-only text, and above it a small canvas in which a grey ball bounces
// under gravity. The left mouse button catches, drags and throws the ball.
#ifndef PLIMO_ABOUT_ABOUTWINDOW_H
#define PLIMO_ABOUT_ABOUTWINDOW_H

#include <fx.h>
#include <fx3d.h>

/// Lines of the About text.
constexpr int ABOUT_LINE_COUNT = 36;

/// The About text, one entry per line, without line breaks. Process-wide.
extern const char* const aboutLines[ABOUT_LINE_COUNT];

/// The About dialog. Built by the About command as a local object and run
/// modally; its widgets are its children and go with it. The ball's position
/// and velocity are process-wide (Ball.h), so a new window continues where the
/// previous one left the ball.
class AboutWindow : public FXDialogBox {
    FXDECLARE(AboutWindow)
protected:
    AboutWindow() {}

private:
    FXVerticalFrame* canvasFrame = nullptr;        // holds the ball canvas
    FXGLVisual* aboutVisual = nullptr;             // owned: double-buffered visual of the canvas
    FXGLCanvas* aboutCanvas = nullptr;             // the ball canvas
    FXHorizontalFrame* bodyFrame = nullptr;        // fills the dialog below the canvas
    FXVerticalFrame* textColumn = nullptr;         // inside bodyFrame
    FXHorizontalSeparator* textSeparator = nullptr;  // groove above the text
    FXVerticalFrame* textFrame = nullptr;          // sunken frame around the text
    FXText* aboutText = nullptr;                   // the read-only text
    int lineCount = 0;                             // text lines appended
    FXString lineBreak;                            // appended after every text line
    int tickCount = 0;                             // timer ticks counted, up to the last forced refresh
    int ballHeld = 0;                              // 1 while the left button holds the ball
    bool (*windowGone)(FXWindow*) = nullptr;       // says whether a window was destroyed under us

    AboutWindow(const AboutWindow&) = delete;
    AboutWindow& operator=(const AboutWindow&) = delete;

    void drawBall();

public:
    /// Message identifiers; the spare slots keep both at their established values.
    enum {
        ID_ABOUTSPARE1 = FXDialogBox::ID_LAST,  ///< unused
        ID_ABOUTTIMEOUT,                        ///< the animation timer
        ID_ABOUTSPARE2,                         ///< unused
        ID_ABOUTSPARE3,                         ///< unused
        ID_ABOUTCANVAS,                         ///< the ball canvas
        ID_LAST
    };

    /// Builds the dialog and its widgets and arms the animation timer. `owner`
    /// is the window the dialog stays above; `title` its title bar text.
    AboutWindow(FXWindow* owner, const FXString& title);

    /// Removes the pending animation timer, then destroys the dialog.
    virtual ~AboutWindow();

    /// The animation timer: refreshes the whole interface on the first ticks,
    /// re-arms itself and steps the ball.
    long onAboutTimeout(FXObject*, FXSelector, void*);
    /// Left press on the canvas: catches the ball and moves it to the pointer.
    long onBallPress(FXObject*, FXSelector, void*);
    /// Pointer motion on the canvas: drags a caught ball.
    long onBallMotion(FXObject*, FXSelector, void*);
    /// Left release on the canvas: lets the ball go.
    long onBallRelease(FXObject*, FXSelector, void*);
    /// The dialog's X window destroyed by another client: ends the modal loop
    /// as the close box does (the run returns 0) and stops the animation.
    long onDestroyed(FXObject*, FXSelector, void*);

    /// Advances the ball by one frame unless it is held, then draws it.
    void stepBall();

    /// Lets the dialog ask whether another client has destroyed one of its
    /// windows before the toolkit has heard of it (the window system's own
    /// check); without it only windows the toolkit knows to be gone are spared.
    void setDestroyedCheck(bool (*destroyed)(FXWindow*)) { windowGone = destroyed; }

    /// The ball canvas (owned by the dialog).
    FXGLCanvas* getCanvas() const { return aboutCanvas; }
    /// The About text widget (owned by the dialog).
    FXText* getText() const { return aboutText; }
    /// Ticks that refreshed the whole interface so far (at most 256).
    int getTickCount() const { return tickCount; }
    /// True while the left button holds the ball.
    bool isBallHeld() const { return ballHeld != 0; }
};

#endif
