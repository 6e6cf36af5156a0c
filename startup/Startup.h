// The program's way in and out around the toolkit's event loop: --help and
// --version, the toolkit's options checked before it sees them, the checks
// that the display and OpenGL can be used, and the exit codes. Every
// environment the program cannot use ends it with one message that says what
// is missing and what to do, written for the system it runs on, never with an
// abort. What differs between the systems is behind platform/Platform.h.
#ifndef PLIMO_STARTUP_STARTUP_H
#define PLIMO_STARTUP_STARTUP_H

#include "Platform.h"

#include <fx.h>

#include <string>

/// Exit codes besides 0 (the user quit) and the stop signals'
/// (EXIT_SIGNAL_BASE plus the signal). --help and the manual page list them.
constexpr int EXIT_BAD_OPTION = 1;  ///< a toolkit option without its value, or with a value it refuses or cannot hold
constexpr int EXIT_NO_DISPLAY = 1;  ///< no X display, its name gives no screen, it cannot be reached, it refused a window, or it went away
constexpr int EXIT_NO_OPENGL = 2;   ///< the display offers no OpenGL the program can draw with
constexpr int EXIT_NO_FONT = 1;     ///< no font can be made: the system has none the toolkit draws with

/// The options the program answers without a display.
enum class InfoOption { NONE, HELP, VERSION };

/// The first --help or --version on the command line; the values of the
/// toolkit's options are skipped, as the toolkit skips them.
InfoOption findInfoOption(int argc, const char* const argv[], WindowSystem system);

/// The usage text of --help on `system`: our options, the toolkit's, the exit codes.
std::string usageText(WindowSystem system);

/// The answer to --version: name and version, one line.
std::string versionText();

/// The title of the window that shows `option`'s answer where it goes to a window.
std::string infoTitle(InfoOption option);

/// Checks the toolkit's options as its init would read them, which would print
/// an English line and exit: an option missing its value, -maxcolors outside 2
/// to 256, an empty -display; and a value its buffer cannot hold (-im), which
/// would abort it. NONE, or the first problem with its option (no detail).
StartCheck checkToolkitOptions(int argc, const char* const argv[], WindowSystem system);

/// The display the toolkit opens on X: the last -display, else `environment`
/// (DISPLAY, may be null); empty when neither names one.
std::string namedDisplay(int argc, const char* const argv[], const char* environment);

/// BAD_SCREEN_NUMBER (the screen's text as `value`) when the X display name
/// `name` gives a screen that Xlib would read as negative or wrapped round
/// (it reads an unsigned long into an int); otherwise NONE, what Xlib itself
/// refuses included.
StartCheck checkScreenNumber(const std::string& name);

/// The message that names the problem and what to do, in Polish, one line,
/// without a newline; written for `system`. `displayName` is the X display meant.
std::string problemMessage(const StartCheck& check, const std::string& displayName, WindowSystem system);

/// What the libraries printed during the start-up (`printed`), with the lines
/// of the toolkit's settings reader ("FILE:LINE: expected '=' to follow key."
/// and its two like it, in English) replaced by one Polish line per file that
/// names it and its line numbers, first; every other line as it was.
std::string withSettingsLinesInPolish(const std::string& printed);

/// The exit code for a problem: 0 for NONE, 1 for options and the display, 2 for OpenGL.
int problemExitCode(StartProblem problem);

/// Answers --help or --version without a display (see showInformation).
/// Returns true when one of them was on the command line; the program then ends with 0.
bool answerInfoOption(int argc, char* argv[]);

/// From its first step a stop signal ends the program at once with its code;
/// then checks the toolkit's options, lets the toolkit take them, connects to
/// the display and checks that OpenGL works there; from then on a lost
/// display ends the program promptly too. Returns 0, or the exit code after
/// telling what is wrong (showStartFailure).
int startToolkit(FXApp& application, int& argc, char* argv[]);

/// Tells `check`'s problem as a start that cannot run does (stderr, and the
/// window where the display is open and can show it), after startToolkit
/// succeeded; returns its exit code.
int failStart(const StartCheck& check);

/// Creates the windows and runs the event loop, which a stop signal then ends
/// the normal way. Returns the loop's exit code, or the code of a toolkit
/// exception, after telling what is wrong.
int createAndRun(FXApp& application);

#endif
