// What differs between the systems the program runs on: the X Window System
// (platform/x11/, with the POSIX stop signals in platform/posix/) and Windows
// (platform/win32/), their files named alike. CMake builds one half; the
// rest of the program calls only what is declared here, and of the event
// loop's part only the application class (app/PlimoApp). The tests and
// benchmarks are not the program: they call X, and pace_bench reads the
// process's CPU time on each system, directly.
#ifndef PLIMO_PLATFORM_PLATFORM_H
#define PLIMO_PLATFORM_PLATFORM_H

#include <fx.h>

#include <memory>
#include <string>
#include <vector>

/// The window systems, for texts written for one of them.
enum class WindowSystem { X11, WINDOWS };

/// The system this build runs on.
extern const WindowSystem THIS_WINDOW_SYSTEM;

// ---- Opening the display and checking OpenGL ----

/// What stands in the way of running, if anything.
enum class StartProblem {
    NONE,
    MISSING_VALUE,        ///< a toolkit option that takes a value is the last argument
    VALUE_OUT_OF_RANGE,   ///< a toolkit option's value is one the toolkit refuses
    VALUE_TOO_LONG,       ///< a toolkit option's value is longer than the toolkit's buffer for it
    EMPTY_DISPLAY_NAME,   ///< -display names no display: an empty word
    NO_DISPLAY,           ///< no display named: DISPLAY unset and no -display
    DISPLAY_UNREACHABLE,  ///< the named display does not answer or refuses us
    SCREEN_TOO_SHALLOW,   ///< too few colour bits for OpenGL
    NO_GLX,               ///< the display has no OpenGL at all (on X, no GLX extension)
    NO_GL_VISUAL,         ///< no double-buffered RGBA visual (pixel format) of usable depth
    GL_CONTEXT,           ///< no OpenGL context: the driver did not load or was refused
    GL_CANNOT_DRAW,       ///< the context cannot be made current, or what it draws does not come back
    WINDOW_REFUSED,       ///< the window system refused a window or resource
    DISPLAY_LOST,         ///< the connection to the display broke while running
};

/// A problem with the technical detail the program found itself (may be empty).
struct StartCheck {
    StartProblem problem;
    std::string detail;
    std::string option{};  ///< the option at fault, for the option problems
    std::string value{};   ///< the value it was given, for VALUE_OUT_OF_RANGE and VALUE_TOO_LONG
};

/// Fewest colour bits (red + green + blue) a visual needs: 15 and 16-bit screens draw fine.
constexpr int MIN_COLOUR_BITS = 15;

/// The display the toolkit uses when none is named (`-display` or DISPLAY);
/// empty where the system has only one (Windows' desktop).
std::string defaultDisplayName();

/// Whether the system wants a display named before connecting: on X, where
/// the toolkit's default could be somebody else's screen.
bool displayMustBeNamed();

/// Connects the toolkit to its display (after init); `shownName` names it in
/// the detail. NONE, or DISPLAY_UNREACHABLE.
StartCheck openDisplay(FXApp& application, const std::string& shownName);

/// Checks on the open display that OpenGL can draw: a double-buffered RGBA
/// visual of at least MIN_COLOUR_BITS, a context made current on a hidden
/// window, and a known picture drawn there read back as drawn.
StartCheck checkOpenGL(FXApp& application);

// ---- Waiting for the display's refresh ----

/// What became of a request for a swap interval.
struct SwapIntervalAnswer {
    const char* extension;  ///< the swap-control extension that took the request; null where none could
    int readBack;           ///< the interval the driver reports, in refreshes; -1 where it cannot say
};

/// Asks the driver to present each frame of the current context's window
/// `refreshes` display refreshes after the one before (0: at once, unsynced),
/// through the first swap-control extension it offers: GLX_EXT_swap_control,
/// GLX_MESA_swap_control or GLX_SGI_swap_control (which cannot take 0) on X,
/// WGL_EXT_swap_control on Windows. Call with a context current. Returns the
/// extension that took the request, null where none could: a driver offering
/// none is left as it is. Nothing is printed either way. Whether the driver
/// then waits is its own affair: Mesa's software driver on a virtual X server
/// (Xvfb) offers none; a graphics card's driver waits for the display. Some
/// keep one interval for the whole process (Mesa's for Windows): the last
/// request holds for every window.
const char* askSwapInterval(int refreshes);

/// The swap interval the driver reports for the current context's window, in
/// refreshes; -1 where no extension offered reads it back (SGI's cannot).
int readSwapInterval();

// ---- Losing the display ----

/// From now on a broken connection to the display ends the program at once
/// with `message` (its first line) and `exitCode`. Nothing on Windows.
void watchDisplayLoss(const std::string& message, int exitCode);

/// Collects what the libraries write to standard error while it lives, so that
/// the program's own line can come first and their detail after it.
class DiagnosticCapture {
public:
    DiagnosticCapture();
    ~DiagnosticCapture();
    DiagnosticCapture(const DiagnosticCapture&) = delete;
    DiagnosticCapture& operator=(const DiagnosticCapture&) = delete;
    /// Stops capturing and returns what was written (empty if nothing or if capture failed).
    std::string finish();

private:
    int savedError = -1;    ///< the real standard error while capturing
    void* file = nullptr;   ///< the scratch file that takes the output
};

// ---- Stop signals ----

/// A stop signal ends the program with this plus the signal number, as a shell reports it (129, 130, 143).
constexpr int EXIT_SIGNAL_BASE = 128;

/// From now on the stop signals (SIGHUP, SIGINT, SIGTERM; none on Windows)
/// end the program with EXIT_SIGNAL_BASE plus the signal number: at once
/// while `loop` is null (the start-up, with nothing to save yet); once called
/// with the application, through its event loop, which ends the normal way, a
/// second signal then ending the program at once. Call with the application
/// right before its loop runs. A signal the program was started with ignored
/// stays ignored.
void watchStopSignals(FXApp* loop);

// ---- The event loop: for the application class (PlimoApp) only ----

/// Kinds of pointer input that may wait in the queue, to be combined.
enum QueuedPointerInput : unsigned int {
    QUEUED_MOTION = 1,        ///< the pointer moved
    QUEUED_LEFT_RELEASE = 2,  ///< the left button went up
};

/// True when the event queue already holds pointer input of one of `kinds`
/// for `window`. Reads what has arrived, never waits, leaves the queue as it
/// is. Windows reads nothing ahead: always false there.
bool pointerInputWaiting(FXWindow* window, unsigned int kinds);

/// True when the event queue of `app` already holds input for any of its
/// windows: a button, a key or a pointer move. Reads what has arrived, never
/// waits, leaves the queue as it is.
bool inputWaiting(FXApp* app);

/// After `event` has been dispatched: when it was a mouse button press or
/// release and no button is down any more, gives the pointer back to the
/// desktop. The toolkit grabs on a press and, when that grab fails because a
/// newer press was already made, grabs again at the server's current time;
/// its ungrab on the release then names the older time of the release, which
/// the server ignores. Nothing on Windows, which has no such time stamps.
void releaseStrayGrabAfter(FXApp* app, const FXRawEvent& event);

// ---- Dead windows: for the application class (PlimoApp) only ----

/// Installs, once per process, an X error handler in front of the toolkit's.
/// An error saying that a window of `app` does not exist means another client
/// destroyed it: it is dropped, and so are later errors about missing drawables
/// (its children, GL drawables and pictures made on it). Before that, the first
/// error about a missing drawable is printed, the rest dropped. Every other
/// error goes to the toolkit's handler as before. Each call starts afresh:
/// nothing known gone, nothing yet printed. Call after the display is open.
/// Nothing on Windows, which tells of a window's end by messages.
void quietDeadWindowErrors(FXApp* app);

/// True when `window` has no system window, or when the notice that another
/// client destroyed it has already arrived but the toolkit has not handled it
/// yet. Reads what has arrived without waiting; nothing is taken off the queue.
bool windowDestroyed(FXWindow* window);

// ---- Where a top-level window may go ----

/// A rectangle of the screen, in pixels.
struct WorkArea {
    FXint x, y, width, height;
};

/// Pixels that a window manager's frame (title bar, borders) adds on each
/// side of a top-level window's own area.
struct FrameExtents {
    FXint left, right, top, bottom;
};

/// The part of the screen that windows may use: the screen without the panels
/// and docks that the window manager keeps free (on X11 the `_NET_WORKAREA` of
/// the current desktop, believed only while a window manager runs; on Windows
/// the primary monitor's work area). The whole screen where nothing says less.
WorkArea workArea(FXApp& app);

/// The frame that the window manager puts, or will put, around `window`. For
/// a window not yet shown it is asked for (`_NET_REQUEST_FRAME_EXTENTS` on
/// X11) and its answer (`_NET_FRAME_EXTENTS`) awaited for at most `waitMs`
/// milliseconds. All zero without a window manager or an answer. On Windows,
/// the frame that the window's style gives it.
FrameExtents frameExtents(FXTopWindow& window, FXuint waitMs);

// ---- The normal font ----

/// A font to try for the normal font (a toolkit font description: face, then
/// size in tenths of a point) and why it is on the list.
struct FontCandidate {
    const char* font;
    const char* reason;
};

/// The face and size the panel was laid out for on this system, the first
/// candidate: Liberation Sans 7.5 on X (7.5 points at the toolkit's 100 dpi
/// are 10.4 pixels, close to the 10.7 of an 8-point dialog font at 96 dpi),
/// Arial, of the same widths, on Windows.
extern const char FITTING_NORMAL_FONT[];

/// The faces tried for the normal font after the user's own, in order. Each
/// carries every Polish letter; sizes are where the panel's texts measured whole.
const std::vector<FontCandidate>& normalFontCandidates();

/// Stands for the toolkit's default normal font where the user replaced it
/// with their own: on X the default itself, on Windows (where the default is
/// the system's menu font) the dialog face every Windows and Wine have.
extern const char TOOLKIT_DEFAULT_FONT[];

// ---- Text widths ----

/// A font of `description` (a toolkit font description), not yet created,
/// that measures every text at least as wide as the system draws it; widgets
/// give a text the width its font measures, and a group box cuts its title
/// there. On X the toolkit's own font (Xft measures what it draws). On
/// Windows the toolkit measures with GetTextExtentPoint32, which under Wine
/// gives other advances than Wine draws bilevel text with ("Typ wizualizacji"
/// in Liberation Sans at 10 pixels: 70 measured, 77 drawn); there the font
/// also sums the bilevel glyphs' advances and answers the larger width.
std::unique_ptr<FXFont> newTextFont(FXApp& app, const FXString& description);

/// Makes `description` the application's normal font, measured as
/// newTextFont measures. Call after `init`, before the widgets take the
/// normal font and before it is created.
void useNormalFont(FXApp& app, const FXString& description);

// ---- Showing a start-up failure ----

/// Tells the user why the program cannot run: `message` (one line, UTF-8),
/// then `detail` (the libraries' and the program's technical lines, may be
/// empty). On X on standard error; on Windows in a message box as well.
void showStartFailure(const std::string& message, const std::string& detail);

/// Shows the answer to --help or --version: on X on standard output; on
/// Windows, which gives a GUI program no console, in a message box.
void showInformation(const std::string& title, const std::string& text);

#endif
