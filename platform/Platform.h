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
#include <utility>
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
    BAD_SCREEN_NUMBER,    ///< the display's name gives a screen number no server has (negative, or past an int)
    SCREEN_TOO_SHALLOW,   ///< too few colour bits for OpenGL
    NO_GLX,               ///< the display has no OpenGL at all (on X, no GLX extension)
    NO_GL_VISUAL,         ///< no double-buffered RGBA visual (pixel format) of usable depth
    GL_CONTEXT,           ///< no OpenGL context: the driver did not load or was refused
    GL_CANNOT_DRAW,       ///< the context cannot be made current, or what it draws does not come back
    WINDOW_REFUSED,       ///< the window system refused a window or resource
    NO_FONT,              ///< no font can be made: the system offers none the toolkit can draw with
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

// ---- The toolkit's settings files ----

/// Why a settings file the toolkit would read was left out.
enum class SettingsFileFault {
    FIFO,        ///< a named pipe: reading waits for a writer for ever
    DEVICE,      ///< a device (a link to /dev/zero never ends)
    DIRECTORY,   ///< a folder where the file should be
    NOT_A_FILE,  ///< a socket or another thing that is no regular file
    TOO_LARGE,   ///< more than MAX_SETTINGS_FILE_BYTES
    UNREADABLE,  ///< changed since it was looked at, or no private copy could be made
};

/// Most bytes a settings file may have. The toolkit's are a few hundred
/// bytes, a lavish one some kilobytes; a megabyte is something else under
/// that name (a log, a disk image), which the toolkit would take seconds and
/// its size in memory to parse, line by line.
constexpr long long MAX_SETTINGS_FILE_BYTES = 1 << 20;

/// A settings file left out: where, why, and its size in bytes (for TOO_LARGE).
struct SkippedSettingsFile {
    std::string path;
    SettingsFileFault fault;
    long long bytes;
};

/// What initToolkit left out, and the copies the toolkit read instead of
/// the files (copy, file): its own lines about them name the copies.
struct SettingsReading {
    std::vector<SkippedSettingsFile> skipped;
    std::vector<std::pair<std::string, std::string>> shownAs;
};

/// The toolkit's init (its options, then its settings files), except that a
/// settings file that is not a regular file of at most
/// MAX_SETTINGS_FILE_BYTES is never opened for reading as the toolkit would
/// open it: it is skipped, and the toolkit reads the others as it would have.
/// No file is changed. On Windows, whose toolkit keeps its settings in the
/// system registry, the toolkit's init alone.
SettingsReading initToolkit(FXApp& application, int& argc, char* argv[]);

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

/// From now on a broken connection to the display of `application` ends the
/// program at once with `message` (its first line) and `exitCode`: from
/// before the toolkit opens the display (its own handler, which aborts, is
/// kept out), and a library that crashes reading the broken connection ends
/// it so too. Nothing on Windows.
void watchDisplayLoss(FXApp& application, const std::string& message, int exitCode);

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
    /// The real standard error while capturing, else -1: a dying process writes there.
    int savedStandardError() const;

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

/// When a stop signal has arrived since the loop began watching and is not
/// yet answered: ends every event loop of `loop` with its exit code, as the
/// watch does, and returns true. The application class asks before each
/// event, so a backlog of events cannot hold the signal back. Always false on
/// Windows.
bool answerStopSignal(FXApp* loop);

// ---- The event loop: for the application class (PlimoApp) only ----

/// Kinds of pointer input that may wait in the queue, to be combined.
enum QueuedPointerInput : unsigned int {
    QUEUED_MOTION = 1,        ///< the pointer moved
    QUEUED_LEFT_RELEASE = 2,  ///< the left button went up
};

/// Queued events that the questions below look at, at most, from the oldest
/// on. They are asked once per event handled, and a flood can queue a hundred
/// thousand events: a look at all of them each time would make working a
/// backlog off take time that grows with the square of its length. Input
/// further back is missed, which costs no more than a frame drawn that it
/// draws again, or the server asked about the buttons once more.
constexpr int QUEUE_LOOK_AHEAD = 1024;

/// True when the event queue already holds pointer input of one of `kinds`
/// for `window` among its first QUEUE_LOOK_AHEAD events. Reads what has
/// arrived, never waits, leaves the queue as it is. Windows reads nothing
/// ahead: always false there.
bool pointerInputWaiting(FXWindow* window, unsigned int kinds);

/// True when the event queue of `app` already holds input for any of its
/// windows (a button, a key or a pointer move) among its first
/// QUEUE_LOOK_AHEAD events. Reads what has arrived, never waits, leaves the
/// queue as it is.
bool inputWaiting(FXApp* app);

/// After `event` has been dispatched: when it was a mouse button press or
/// release and no button is down any more, gives the pointer back to the
/// desktop. The toolkit grabs on a press and, when that grab fails because a
/// newer press was already made, grabs again at the server's current time;
/// its ungrab on the release then names the older time of the release, which
/// the server ignores. Asking the server which buttons are down is a round
/// trip: it is left to a newer press or release already queued (among the
/// first QUEUE_LOOK_AHEAD events), which asks in its turn. Nothing on
/// Windows, which has no such time stamps.
void releaseStrayGrabAfter(FXApp* app, const FXRawEvent& event);

/// True when `event` is a mouse button press on a window of `app` that the
/// program has hidden since the press was made (in a flood of resizes and
/// clicks, the view's title goes when the view narrows): the toolkit would
/// grab the pointer for a window no longer on the screen, which the server
/// refuses, and print a warning. Such a press is left unhandled; its release
/// finds nothing pressed. Always false on Windows.
bool pressOnHiddenWindow(FXApp* app, const FXRawEvent& event);

/// From now on the queue holds at most one resize notice (on X a
/// ConfigureNotify) per window: a newer one is held back, merged as the
/// toolkit merges them, until the older one is taken. The toolkit's own merge
/// looks through the queue from the start once per notice it merges, and
/// reads on while newer ones keep coming: for a backlog of resize requests
/// from another program, time that grows with the square of its length, in one
/// call the loop cannot leave. Call once, after the display is opened and
/// before the windows are created. Nothing on Windows, which queues no such
/// notices.
void mergeResizesAsTheyArrive(FXApp* app);

/// After the toolkit has taken `event` from the queue: when it is a resize
/// notice, merges into it the newer ones held back for its window.
void addHeldResizes(FXApp* app, FXRawEvent& event);

/// When the queue is empty but resize notices are still held back (the one
/// they wait for left the queue unseen): takes them, merged, into `event`
/// and returns true. Always false on Windows.
bool takeLeftOverResize(FXApp* app, FXRawEvent& event);

// ---- The keyboard focus: for the application class (PlimoApp) only ----

/// After `event` has been dispatched: when it told that a main window of
/// `app` was mapped and no window manager runs, gives that window the
/// keyboard focus, as a window manager gives it to a new window. Nobody else
/// would: hot keys such as Alt+W and Alt+P went nowhere until a click on a
/// control that takes the focus. Nothing on Windows, where the system
/// activates a new window itself.
void focusShownMainWindow(FXApp* app, const FXRawEvent& event);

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

/// What to do where no face of the system can draw the panel, one Polish
/// sentence: on X, which Debian package has FITTING_NORMAL_FONT.
extern const char FITTING_FONT_REMEDY[];

/// Installed faces (family names) that have every one of `letters`,
/// nearest to the toolkit default's face first, at most `most` of them: on X
/// as fontconfig tells each face's character set; none on Windows, whose
/// listed faces every Windows has.
std::vector<std::string> facesWithLetters(const std::vector<FXwchar>& letters, size_t most);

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
/// empty), on standard error and in a message box with one button, which the
/// user closes before the program ends: on Windows always, on X where the
/// display `shownOn` was opened (null: it was not) and the toolkit can draw
/// there, a start from the desktop's menu having no terminal to read.
void showStartFailure(FXApp* shownOn, const std::string& message, const std::string& detail);

/// The title of that message box, the same on both systems; the tests find it by this.
extern const char FAILURE_TITLE[];

/// Shows the answer to --help or --version: on X on standard output; on
/// Windows, which gives a GUI program no console, in a message box.
void showInformation(const std::string& title, const std::string& text);

#endif
