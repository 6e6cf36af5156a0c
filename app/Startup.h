// The program's way in and out around the toolkit's event loop: --help and
// --version, the checks that the display and OpenGL can be used, and the exit
// codes. Every environment the program cannot use ends it with one line that
// says what is missing and what to do, never with an abort.
#ifndef PLIMO_APP_STARTUP_H
#define PLIMO_APP_STARTUP_H

#include <fx.h>

/// Exit codes besides 0 (the user quit). The manual page lists them.
constexpr int EXIT_NO_DISPLAY = 1;  ///< no X display, it cannot be reached, it refused a window, or it went away
constexpr int EXIT_NO_OPENGL = 2;   ///< the display offers no OpenGL the program can draw with
/// A stop signal ends the program with this plus the signal number, as a shell reports it (130, 143).
constexpr int EXIT_SIGNAL_BASE = 128;

/// Answers --help or --version on standard output, without a display.
/// Returns true when one of them was on the command line; the program then ends with 0.
bool answerInfoOption(int argc, char* argv[]);

/// Lets the toolkit take its options, connects to the display and checks that
/// OpenGL works there; from then on a lost display and SIGINT or SIGTERM end
/// the program promptly. Returns 0, or the exit code after printing what is wrong.
int startToolkit(FXApp& application, int& argc, char* argv[]);

/// Creates the windows and runs the event loop. Returns the loop's exit code,
/// or the code of a toolkit exception, after printing what is wrong.
int createAndRun(FXApp& application);

#endif
