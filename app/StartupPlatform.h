// What the start-up needs from the window system: the OpenGL check, the watch
// on the display connection, the stop signals and the capture of what the
// libraries print meanwhile. X11 and POSIX in StartupX11.cpp; a Windows build
// gets stand-ins there that check nothing.
#ifndef PLIMO_APP_STARTUPPLATFORM_H
#define PLIMO_APP_STARTUPPLATFORM_H

#include <fx.h>

#include <string>

/// What stands in the way of running, if anything.
enum class StartProblem {
    NONE,
    NO_DISPLAY,           ///< no display named: DISPLAY unset and no -display
    DISPLAY_UNREACHABLE,  ///< the named display does not answer or refuses us
    SCREEN_TOO_SHALLOW,   ///< too few colour bits for OpenGL
    NO_GLX,               ///< the X server has no OpenGL extension
    NO_GL_VISUAL,         ///< no double-buffered RGBA visual of usable depth
    GL_CONTEXT,           ///< no OpenGL context: the driver did not load or was refused
    GL_NOT_CURRENT,       ///< the context cannot be made current to draw
    WINDOW_REFUSED,       ///< the window system refused a window or resource
    DISPLAY_LOST,         ///< the connection to the display broke while running
};

/// A problem with the technical detail the program found itself (may be empty).
struct StartCheck {
    StartProblem problem;
    std::string detail;
};

/// The one line that names the problem and what to do, in Polish, without a newline.
std::string problemMessage(StartProblem problem, const std::string& displayName);

/// The exit code for a problem.
int problemExitCode(StartProblem problem);

/// Fewest colour bits (red + green + blue) a visual needs: 15 and 16-bit screens draw fine.
constexpr int MIN_COLOUR_BITS = 15;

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

/// Checks on the open display that OpenGL can draw: the extension, a
/// double-buffered visual of at least MIN_COLOUR_BITS, a context made current.
StartCheck checkOpenGL(FXApp& application);

/// From now on a broken connection to the display ends the program at once
/// with the message of DISPLAY_LOST and its exit code.
void watchDisplayLoss();

/// From now on SIGINT and SIGTERM end the event loop with EXIT_SIGNAL_BASE plus
/// the signal number; a second one ends the program at once. A signal the
/// program was started with ignored stays ignored.
void watchStopSignals(FXApp& application);

#endif
