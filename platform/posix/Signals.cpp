// SIGINT, SIGTERM and SIGHUP end the program with their exit codes: during the
// start-up at once, as nothing is there to save yet; once the event loop runs,
// through a pipe it watches, so the windows are destroyed and the toolkit's
// settings kept as on a normal quit.
#include "Platform.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

/// SIGHUP: the terminal that started the program closed.
const int STOP_SIGNALS[] = {SIGHUP, SIGINT, SIGTERM};

/// The handler writes the number into the pipe, the event loop reads it.
int stopPipe[2] = {-1, -1};
volatile sig_atomic_t loopWatching = 0;  ///< an event loop reads the pipe
volatile sig_atomic_t stopRequested = 0;
bool handlersInstalled = false;

// Async-signal-safe: before the event loop watches, the end with the signal's
// code; after, one write to the pipe; a second signal, when the first has not
// ended the program, ends it at once the default way.
extern "C" void onStopSignal(int number) {
    if (!loopWatching) _exit(EXIT_SIGNAL_BASE + number);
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

// Woken in its sleep: the loop ends as answerStopSignal ends it.
long StopSignalWatch::onIoStopSignal(FXObject*, FXSelector, void*) {
    answerStopSignal(FXApp::instance());
    return 1;
}

StopSignalWatch stopSignalWatch;

}  // namespace

// The flag spares the loop a read per event; the byte in the pipe says which
// signal, and is read once, whoever asks first. The loop ends the normal way,
// so the windows are destroyed and the settings kept.
bool answerStopSignal(FXApp* loop) {
    if (!stopRequested || !loopWatching) return false;
    unsigned char number = 0;
    if (read(stopPipe[0], &number, 1) != 1) return false;  // answered already
    loop->exit(EXIT_SIGNAL_BASE + number);
    return true;
}

// The handlers go in once; the self-pipe, when a loop is given, wakes that
// loop even while it sleeps in select.
void watchStopSignals(FXApp* loop) {
    if (loop && !loopWatching && pipe(stopPipe) == 0) {  // no pipe: the signals keep ending it at once
        for (int end : stopPipe) {
            fcntl(end, F_SETFD, FD_CLOEXEC);
            fcntl(end, F_SETFL, O_NONBLOCK);
        }
        loop->addInput(stopPipe[0], INPUT_READ, &stopSignalWatch, StopSignalWatch::ID_STOP_SIGNAL);
        loopWatching = 1;
    }
    if (handlersInstalled) return;
    handlersInstalled = true;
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
