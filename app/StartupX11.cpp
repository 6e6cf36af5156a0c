// The X11 and POSIX side of the start-up: the OpenGL check on the display, the
// handler of a broken display connection, SIGINT and SIGTERM through a pipe
// the event loop watches, and the capture of standard error. A Windows build
// gets the stand-ins at the end of the file.
#include "StartupPlatform.h"

#include "Startup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef _WIN32

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

/// The probe's window: never shown, only a drawable to make the context current on.
constexpr unsigned PROBE_WINDOW_SIZE = 1;
/// Screens below this depth have too few colours for OpenGL to work with.
constexpr int MIN_SCREEN_DEPTH = 15;
/// Environment variables that change how Mesa finds and talks to its driver.
const char* const GL_ENVIRONMENT[] = {"LIBGL_ALWAYS_INDIRECT", "LIBGL_DRIVERS_PATH", "LIBGL_ALWAYS_SOFTWARE",
                                      "MESA_LOADER_DRIVER_OVERRIDE", "GALLIUM_DRIVER"};

// One GLX attribute of a visual; 0 when the query fails.
int visualAttribute(Display* display, XVisualInfo* visual, int attribute) {
    int value = 0;
    if (glXGetConfig(display, visual, attribute, &value) != 0) return 0;
    return value;
}

// A visual the canvases can draw in: OpenGL RGBA in the main plane, double
// buffered, with at least MIN_COLOUR_BITS of colour.
bool usableVisual(Display* display, XVisualInfo* visual) {
    if (!visualAttribute(display, visual, GLX_USE_GL) || !visualAttribute(display, visual, GLX_RGBA)) return false;
    if (visualAttribute(display, visual, GLX_LEVEL) != 0) return false;
    if (!visualAttribute(display, visual, GLX_DOUBLEBUFFER)) return false;
    const int colourBits = visualAttribute(display, visual, GLX_RED_SIZE) +
                           visualAttribute(display, visual, GLX_GREEN_SIZE) +
                           visualAttribute(display, visual, GLX_BLUE_SIZE);
    return colourBits >= MIN_COLOUR_BITS;
}

// A copy of the first usable visual of the screen (free with XFree), or nullptr.
XVisualInfo* findUsableVisual(Display* display, int screen) {
    XVisualInfo wanted{};
    wanted.screen = screen;
    int count = 0;
    XVisualInfo* visuals = XGetVisualInfo(display, VisualScreenMask, &wanted, &count);
    XVisualInfo* found = nullptr;
    for (int k = 0; k < count && !found; ++k) {
        if (!usableVisual(display, &visuals[k])) continue;
        int one = 0;
        wanted.visualid = visuals[k].visualid;
        found = XGetVisualInfo(display, VisualScreenMask | VisualIDMask, &wanted, &one);
    }
    if (visuals) XFree(visuals);
    return found;
}

// The GL environment variables that are set, as "NAME=value" words, for the detail.
std::string glEnvironment() {
    std::string set;
    for (const char* name : GL_ENVIRONMENT)
        if (const char* value = std::getenv(name)) set += std::string(set.empty() ? "" : " ") + name + "=" + value;
    return set.empty() ? "" : "environment: " + set;
}

// Create a context on VISUAL, make it current on a hidden window and ask for
// its version, then take everything down again.
StartCheck tryContext(Display* display, int screen, XVisualInfo* visual) {
    GLXContext context = glXCreateContext(display, visual, nullptr, True);
    XSync(display, False);  // an X error of the request is reported now, not later
    if (!context) return {StartProblem::GL_CONTEXT, "glXCreateContext failed. " + glEnvironment()};
    const Window root = RootWindow(display, screen);
    XSetWindowAttributes attributes{};
    attributes.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
    const Window window = XCreateWindow(display, root, 0, 0, PROBE_WINDOW_SIZE, PROBE_WINDOW_SIZE, 0, visual->depth,
                                        InputOutput, visual->visual, CWColormap | CWBorderPixel, &attributes);
    const bool current = glXMakeCurrent(display, window, context);
    const bool draws = current && glGetString(GL_VERSION) != nullptr;
    if (current) glXMakeCurrent(display, None, nullptr);
    glXDestroyContext(display, context);
    XDestroyWindow(display, window);
    XFreeColormap(display, attributes.colormap);
    XSync(display, False);
    if (!draws) return {StartProblem::GL_NOT_CURRENT, "glXMakeCurrent failed. " + glEnvironment()};
    return {StartProblem::NONE, ""};
}

/// The capture in progress, if any: a display lost meanwhile must still be told.
DiagnosticCapture* activeCapture = nullptr;

// Xlib calls this when the connection breaks and ends the process if it
// returns; we end it ourselves, with our line and the usual exit code. No
// destructors: the display they would talk to is gone.
int onDisplayLost(Display* display) {
    const int error = errno;
    const std::string libraries = activeCapture ? activeCapture->finish() : "";
    const char* name = display ? DisplayString(display) : "";
    std::fprintf(stderr, "%s\n%sXIO: fatal IO error %d (%s) on X server \"%s\"\n",
                 problemMessage(StartProblem::DISPLAY_LOST, name).c_str(), libraries.c_str(), error,
                 std::strerror(error), name);
    std::fflush(stderr);
    _exit(problemExitCode(StartProblem::DISPLAY_LOST));
}

/// The stop signals; the handler writes the number into the pipe, the event loop reads it.
const int STOP_SIGNALS[] = {SIGINT, SIGTERM};
int stopPipe[2] = {-1, -1};
volatile sig_atomic_t stopRequested = 0;

// Async-signal-safe: one write to the pipe; a second signal, when the first has
// not ended the program, ends it at once the default way.
extern "C" void onStopSignal(int number) {
    const int savedErrno = errno;
    if (stopRequested) {
        signal(number, SIG_DFL);
        raise(number);  // delivered as soon as the handler returns
        errno = savedErrno;
        return;
    }
    stopRequested = 1;
    const unsigned char byte = static_cast<unsigned char>(number);
    const ssize_t written = write(stopPipe[1], &byte, 1);
    (void)written;  // nothing a handler could do about a full pipe
    errno = savedErrno;
}

// Receives the read end of the stop pipe from the event loop.
class StopSignalWatch : public FXObject {
    FXDECLARE(StopSignalWatch)
public:
    enum { ID_STOP_SIGNAL = 1 };
    /// A stop signal arrived: end every event loop with its exit code.
    long onIoStopSignal(FXObject*, FXSelector, void*);
};

FXDEFMAP(StopSignalWatch) StopSignalWatchMap[] = {
    FXMAPFUNC(SEL_IO_READ, StopSignalWatch::ID_STOP_SIGNAL, StopSignalWatch::onIoStopSignal),
};
FXIMPLEMENT(StopSignalWatch, FXObject, StopSignalWatchMap, ARRAYNUMBER(StopSignalWatchMap))

// The loop ends the normal way, so the windows are destroyed and the settings kept.
long StopSignalWatch::onIoStopSignal(FXObject*, FXSelector, void*) {
    unsigned char number = 0;
    if (read(stopPipe[0], &number, 1) != 1) return 1;  // woken for nothing
    FXApp::instance()->exit(EXIT_SIGNAL_BASE + number);
    return 1;
}

StopSignalWatch stopSignalWatch;

}  // namespace

// Point standard error at a scratch file, keeping the real one to put back.
DiagnosticCapture::DiagnosticCapture() {
    std::fflush(stderr);
    FILE* scratch = std::tmpfile();
    if (!scratch) return;
    savedError = dup(STDERR_FILENO);
    if (savedError < 0 || dup2(fileno(scratch), STDERR_FILENO) < 0) {
        if (savedError >= 0) close(savedError);
        savedError = -1;
        std::fclose(scratch);
        return;
    }
    file = scratch;
    activeCapture = this;
}

// Never leave standard error pointing at the scratch file.
DiagnosticCapture::~DiagnosticCapture() { finish(); }

// Put the real standard error back and read what the scratch file got.
std::string DiagnosticCapture::finish() {
    if (!file) return "";
    FILE* scratch = static_cast<FILE*>(file);
    file = nullptr;
    activeCapture = nullptr;
    std::fflush(stderr);
    dup2(savedError, STDERR_FILENO);
    close(savedError);
    savedError = -1;
    std::string text;
    std::rewind(scratch);
    char chunk[512];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, scratch)) > 0;) text.append(chunk, got);
    std::fclose(scratch);
    return text;
}

// In the order a user can mend them: extension (or depth), visual, driver.
StartCheck checkOpenGL(FXApp& application) {
    Display* display = static_cast<Display*>(application.getDisplay());
    const int screen = DefaultScreen(display);
    const int depth = DefaultDepth(display, screen);
    const StartProblem shallowOr = depth < MIN_SCREEN_DEPTH ? StartProblem::SCREEN_TOO_SHALLOW : StartProblem::NONE;
    const std::string depthDetail = "screen depth " + std::to_string(depth);
    int errorBase = 0, eventBase = 0, major = 0, minor = 0;
    if (!glXQueryExtension(display, &errorBase, &eventBase) || !glXQueryVersion(display, &major, &minor))
        return {shallowOr == StartProblem::NONE ? StartProblem::NO_GLX : shallowOr,
                "glXQueryExtension: no GLX extension; " + depthDetail};
    XVisualInfo* visual = findUsableVisual(display, screen);
    if (!visual)
        return {shallowOr == StartProblem::NONE ? StartProblem::NO_GL_VISUAL : shallowOr,
                "no double-buffered GLX RGBA visual with " + std::to_string(MIN_COLOUR_BITS) +
                    " or more colour bits; " + depthDetail};
    const StartCheck result = tryContext(display, screen, visual);
    XFree(visual);
    return result;
}

// Replaces the toolkit's handler, which aborts with a core dump.
void watchDisplayLoss() { XSetIOErrorHandler(onDisplayLost); }

// The self-pipe wakes the event loop even while it sleeps in select.
void watchStopSignals(FXApp& application) {
    if (pipe(stopPipe) != 0) return;  // no pipe: the signals keep their default action
    for (int end : stopPipe) {
        fcntl(end, F_SETFD, FD_CLOEXEC);
        fcntl(end, F_SETFL, O_NONBLOCK);
    }
    application.addInput(stopPipe[0], INPUT_READ, &stopSignalWatch, StopSignalWatch::ID_STOP_SIGNAL);
    for (int number : STOP_SIGNALS) {
        struct sigaction action {};
        if (sigaction(number, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) continue;
        action = {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(number, &action, nullptr);
    }
}

#else  // Windows: the toolkit has no display to lose and the checks do not apply.

DiagnosticCapture::DiagnosticCapture() {}
DiagnosticCapture::~DiagnosticCapture() {}
std::string DiagnosticCapture::finish() { return ""; }
StartCheck checkOpenGL(FXApp&) { return {StartProblem::NONE, ""}; }
void watchDisplayLoss() {}
void watchStopSignals(FXApp&) {}

#endif
