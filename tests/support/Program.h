// The program under test as a child process: started with its output in a log
// file, watched for its end, stopped at the end of the run; and the C++
// drivers' one way to start it and wait for its window.
#ifndef PLIMO_TESTS_PROGRAM_H
#define PLIMO_TESTS_PROGRAM_H

#include <X11/X.h>
#include <sys/types.h>

#include <string>

/// One executable, started again and again; each start writes its own log.
class Program {
public:
    /// `path` is the executable; logs go to `logDir` (created if missing).
    Program(std::string path, std::string logDir);
    /// Kills a start that is still running.
    ~Program();

    /// Starts the executable with stdout and stderr in a fresh log file.
    void start();
    /// True while the current start runs; once it has ended, the status is kept.
    bool running();
    /// Waits up to `ms` milliseconds for the current start to end; true if it did.
    bool waitForEnd(int ms);
    /// Kills the current start (SIGKILL) and reaps it.
    void kill();
    /// Sends `number` to the current start, if there is one (SIGSTOP and
    /// SIGCONT make it as slow as a machine busy with something else).
    void signal(int number);

    /// True if the last start ended by exiting with code 0.
    bool exitedCleanly() const;
    /// How the last start ended, e.g. "exit code 0" or "signal 6 (Aborted)".
    std::string describeEnd() const;
    /// The process of the current start, or -1 when none runs.
    pid_t processId() const { return pid; }
    /// Number of starts so far.
    int starts() const { return startCount; }
    /// Log file of the current (or last) start.
    const std::string& logPath() const { return currentLog; }
    /// Everything the current (or last) start wrote.
    std::string readLog() const;
    /// Deletes the log of the last start (nothing in it worth keeping).
    void dropLog() const;

private:
    std::string path;
    std::string logDir;
    std::string currentLog;
    pid_t pid = -1;
    int status = 0;
    int startCount = 0;
};

class XDriver;

/// How a start of the program went: its main window, or None when it ended
/// (`ended`) or showed none in time.
struct Launched {
    Window window = None;
    bool ended = false;
};

/// The one way the C++ drivers start the program, as the shell tests'
/// plimo_start: notes the main windows already on the display, starts
/// `program` and waits up to `timeoutMs` milliseconds for a new one
/// (WindowSearch.h); then `x` watches it for its end.
Launched launchAndFindWindow(Program& program, XDriver& x, int timeoutMs);

/// The first line of `log` that a sanitizer writes when it finds an error, or
/// an empty string if there is none.
std::string sanitizerReport(const std::string& log);

#endif
