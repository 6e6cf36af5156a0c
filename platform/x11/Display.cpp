// The X11 side of the start-up: the display named and opened, the OpenGL
// check on it, the handler of a broken connection, the capture of what the
// libraries print meanwhile, and where the program's failures are told.
#include "CheckPicture.h"
#include "Platform.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const WindowSystem THIS_WINDOW_SYSTEM = WindowSystem::X11;
const char FAILURE_TITLE[] = "Plimo: nie można uruchomić programu";

namespace {

const char DETAIL_HEADING[] = "\n\nSzczegóły techniczne:\n";
/// How a terminal's line names the program; the window's title does that.
const char TERMINAL_PREFIX[] = "plimo: ";
/// The failure window's lines are broken before this many characters: the
/// toolkit's message box does not wrap, and a line of the message is about
/// 250 characters, wider than a 1024-pixel screen in any font.
constexpr size_t FAILURE_LINE_CHARACTERS = 72;
/// The display the toolkit opens when neither -display nor DISPLAY names one.
const char TOOLKIT_DEFAULT_DISPLAY[] = ":0.0";
/// The check's window: never shown, only a drawable for the check picture.
constexpr unsigned CHECK_WINDOW_SIZE = CHECK_PICTURE_SIZE;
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
    return set.empty() ? "" : " environment: " + set;
}

// Create a context on VISUAL, make it current on a hidden window, draw the
// check picture and read it back, then take everything down again.
StartCheck tryContext(Display* display, int screen, XVisualInfo* visual) {
    GLXContext context = glXCreateContext(display, visual, nullptr, True);
    XSync(display, False);  // an X error of the request is reported now, not later
    if (!context) return {StartProblem::GL_CONTEXT, "glXCreateContext failed." + glEnvironment()};
    const Window root = RootWindow(display, screen);
    XSetWindowAttributes attributes{};
    attributes.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
    const Window window = XCreateWindow(display, root, 0, 0, CHECK_WINDOW_SIZE, CHECK_WINDOW_SIZE, 0, visual->depth,
                                        InputOutput, visual->visual, CWColormap | CWBorderPixel, &attributes);
    StartCheck result{StartProblem::NONE, ""};
    if (!glXMakeCurrent(display, window, context) || !glGetString(GL_VERSION)) {
        result = {StartProblem::GL_CANNOT_DRAW, "glXMakeCurrent failed." + glEnvironment()};
    } else {
        const std::string picture = drawCheckPicture();
        if (!picture.empty()) {
            const bool direct = glXIsDirect(display, context);
            const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
            const std::string named = renderer && *renderer ? renderer : "unnamed";
            result = {StartProblem::GL_CANNOT_DRAW, picture + " (" + (direct ? "direct" : "indirect") +
                                                        " rendering, renderer " + named + ")." + glEnvironment()};
        }
        glXMakeCurrent(display, None, nullptr);
    }
    glXDestroyContext(display, context);
    XDestroyWindow(display, window);
    XFreeColormap(display, attributes.colormap);
    XSync(display, False);
    return result;
}

/// The capture in progress, if any: a display lost meanwhile must still be told.
DiagnosticCapture* activeCapture = nullptr;
/// What onDisplayLost says and ends with; the application whose display is watched.
std::string lostMessage;
int lostExitCode = 1;
FXApp* watchedApp = nullptr;
/// What a library's crash on the lost connection leaves on standard error,
/// made before any crash: a signal handler may not build strings.
std::string crashText;

// Xlib calls this when the connection breaks and ends the process if it
// returns; we end it ourselves, with our line and our exit code. No
// destructors: the display they would talk to is gone.
int onDisplayLost(Display* display) {
    const int error = errno;
    const std::string libraries = activeCapture ? activeCapture->finish() : "";
    const char* name = display ? DisplayString(display) : "";
    std::fprintf(stderr, "%s\n%sXIO: fatal IO error %d (%s) on X server \"%s\"\n", lostMessage.c_str(),
                 libraries.c_str(), error, std::strerror(error), name);
    std::fflush(stderr);
    _exit(lostExitCode);
}

using IOErrorSetter = XIOErrorHandler (*)(XIOErrorHandler);

// Xlib's own XSetIOErrorHandler, behind the program's below.
IOErrorSetter xlibSetter() {
    static const auto setter = reinterpret_cast<IOErrorSetter>(dlsym(RTLD_NEXT, "XSetIOErrorHandler"));
    return setter;
}

/// The signals a library dies by when it reads a broken connection's
/// missing replies (Mesa's GLX, which talks to the server through xcb and so
/// never reaches Xlib's handler, dereferences them), and the actions they had.
const int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGABRT};
struct sigaction crashActions[sizeof CRASH_SIGNALS / sizeof CRASH_SIGNALS[0]];

// Whether the watched display's connection is broken: the server's end is
// closed (what a library that crashed on it has read up to). Only a
// non-blocking peek, so a signal handler may ask.
bool connectionBroken() {
    auto* display = watchedApp ? static_cast<Display*>(watchedApp->getDisplay()) : nullptr;
    if (!display) return false;
    char byte;
    const ssize_t got = recv(ConnectionNumber(display), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

// A crash on a broken connection is the connection's loss, told as such; any
// other crash goes on as it would have: its old action back, the fault met again.
void onCrash(int signal) {
    const int error = errno;
    if (connectionBroken()) {
        const int saved = activeCapture ? activeCapture->savedStandardError() : -1;
        if (saved >= 0) dup2(saved, STDERR_FILENO);
        const ssize_t written = write(STDERR_FILENO, crashText.data(), crashText.size());
        static_cast<void>(written);  // nothing is left to do about a failed write
        _exit(lostExitCode);
    }
    for (size_t k = 0; k < sizeof CRASH_SIGNALS / sizeof CRASH_SIGNALS[0]; ++k)
        if (CRASH_SIGNALS[k] == signal) sigaction(signal, &crashActions[k], nullptr);
    errno = error;
    if (signal == SIGABRT) raise(signal);  // abort() raised it once; returning would not meet it again
}

}  // namespace

// The toolkit puts in its own handler, which aborts with a core dump, each
// time it opens a display, before it connects: a server lost while it sets
// up the connection would abort the program. Once the program watches for
// the loss, its handler stays whoever asks for another.
extern "C" XIOErrorHandler XSetIOErrorHandler(XIOErrorHandler handler) {
    return xlibSetter()(watchedApp ? onDisplayLost : handler);
}

// What the toolkit's init falls back to.
std::string defaultDisplayName() { return TOOLKIT_DEFAULT_DISPLAY; }

// Without DISPLAY the toolkit's default may be somebody else's screen, so do as every X program does.
bool displayMustBeNamed() { return true; }

// The toolkit prints its own line on a failed connection; ours says more.
StartCheck openDisplay(FXApp& application, const std::string& shownName) {
    if (!application.openDisplay())
        return {StartProblem::DISPLAY_UNREACHABLE, "FXApp::openDisplay: unable to open display " + shownName};
    return {StartProblem::NONE, ""};
}

namespace {

// In the order a user can mend them: extension (or depth), visual, driver.
StartCheck checkSteps(Display* display) {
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

}  // namespace

// A step that failed because the server went away meanwhile is no fault of
// OpenGL's: a round trip then ends the program as a lost display.
StartCheck checkOpenGL(FXApp& application) {
    Display* display = static_cast<Display*>(application.getDisplay());
    const StartCheck result = checkSteps(display);
    if (result.problem != StartProblem::NONE) XSync(display, False);
    return result;
}

// Xlib's handler first, then the guard against the libraries' crashes.
void watchDisplayLoss(FXApp& application, const std::string& message, int exitCode) {
    lostMessage = message;
    lostExitCode = exitCode;
    crashText = message + "\nXIO: the connection to the X server broke, and a library crashed reading it\n";
    watchedApp = &application;
    xlibSetter()(onDisplayLost);
    struct sigaction crash {};
    crash.sa_handler = onCrash;
    sigemptyset(&crash.sa_mask);
    for (size_t k = 0; k < sizeof CRASH_SIGNALS / sizeof CRASH_SIGNALS[0]; ++k)
        sigaction(CRASH_SIGNALS[k], &crash, &crashActions[k]);
}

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

int DiagnosticCapture::savedStandardError() const { return file ? savedError : -1; }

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

namespace {

// TEXT with each of its lines broken at spaces before FAILURE_LINE_CHARACTERS
// characters (UTF-8 letters counted once); a longer word keeps its line.
std::string wrapped(const std::string& text) {
    std::string out, line, word;
    size_t lineLength = 0, wordLength = 0;
    auto endWord = [&] {
        if (lineLength && lineLength + 1 + wordLength > FAILURE_LINE_CHARACTERS) {
            out += line + "\n";
            line.clear();
            lineLength = 0;
        }
        line += (lineLength ? " " : "") + word;
        lineLength += (lineLength ? 1 : 0) + wordLength;
        word.clear();
        wordLength = 0;
    };
    for (const char c : text) {
        if (c == ' ' || c == '\n') {
            endWord();
            if (c == '\n') {
                out += line + "\n";
                line.clear();
                lineLength = 0;
            }
            continue;
        }
        word += c;
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++wordLength;  // not a continuation byte
    }
    endWord();
    return out + line;
}

// The toolkit's message box with the text and its one button, in the middle
// of the screen; the user closes it. The windows need the toolkit's root,
// which a start that failed before any window does not have yet. A toolkit
// that cannot even make the box (no font) has already said so on stderr.
void showFailureWindow(FXApp& application, const std::string& text) {
    try {
        if (!application.getRootWindow()->id()) application.create();
        FXMessageBox::error(&application, MBOX_OK, FAILURE_TITLE, "%s", wrapped(text).c_str());
    } catch (const FXException&) {
    }
}

}  // namespace

// A terminal reads standard error: the line, then the detail; a start from
// the desktop's menu has no terminal, so the display shows them too.
void showStartFailure(FXApp* shownOn, const std::string& message, const std::string& detail) {
    std::fprintf(stderr, "%s\n%s", message.c_str(), detail.c_str());
    if (!detail.empty() && detail.back() != '\n') std::fputc('\n', stderr);
    std::fflush(stderr);
    if (!shownOn) return;
    std::string said = message.rfind(TERMINAL_PREFIX, 0) == 0 ? message.substr(sizeof TERMINAL_PREFIX - 1) : message;
    // Without the prefix the window's text is a sentence of its own: it begins
    // with a capital (every message begins with an ASCII letter).
    if (!said.empty()) said[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(said[0])));
    std::string shown = detail;
    while (!shown.empty() && shown.back() == '\n') shown.pop_back();
    showFailureWindow(*shownOn, shown.empty() ? said : said + DETAIL_HEADING + shown);
}

// The title is for a window; a terminal gets only the text.
void showInformation(const std::string&, const std::string& text) {
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}
