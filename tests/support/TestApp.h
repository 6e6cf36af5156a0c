// The one toolkit application of a test program, and a way to run its event
// loop for a while. Needs an X display (the suite runs under Xvfb).
#ifndef PLIMO_TESTS_TESTAPP_H
#define PLIMO_TESTS_TESTAPP_H

#include <fx.h>

#include <functional>
#include <vector>

/// The process's application object (the program's PlimoApp), created and
/// initialised on first use.
FXApp* testApp();

/// Runs the event loop (events, timers, chores) for about `ms` milliseconds.
void runEventLoopFor(FXuint ms);

/// Runs the event loop until `done` returns true or `ms` milliseconds pass;
/// returns the last value of `done`.
bool runEventLoopUntil(const std::function<bool()>& done, FXuint ms);

/// Runs the event loop until something asks the application to quit (as
/// FXApp::exit does) or `ms` milliseconds pass; true when it was asked to quit.
bool runEventLoopUntilQuit(FXuint ms);

/// Puts a pointer move over `widget` into the client's X event queue (through
/// the server), as a hand still moving while the handlers run would.
void queuePointerMove(FXWindow* widget);

/// Handles every event already queued, then returns (chores and timers that
/// fall due meanwhile run too).
void drainEvents();

/// What the X server shows of `widget` now, one 0xRRGGBB per pixel, row by
/// row from the top: what its drawing has presented so far. The widget must
/// be on the screen; reading nothing fails the test and gives no pixels.
std::vector<unsigned long> shownPixels(FXWindow* widget);

#endif
