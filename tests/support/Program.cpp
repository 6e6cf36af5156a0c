#include "Program.h"

#include "WindowSearch.h"
#include "XDriver.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

constexpr int POLL_MS = 10;  ///< between looks at a child that is ending

// Without these a leak in the X libraries would fail the run: the same options
// as the test script, used when the caller has set none.
void setSanitizerDefaults() {
    setenv("ASAN_OPTIONS", "abort_on_error=1:detect_leaks=1:strict_string_checks=1", 0);
    setenv("UBSAN_OPTIONS", "halt_on_error=1:print_stacktrace=1", 0);
#ifdef PLIMO_LSAN_SUPPRESSIONS
    setenv("LSAN_OPTIONS", "suppressions=" PLIMO_LSAN_SUPPRESSIONS ":print_suppressions=0", 0);
#endif
}

// Keep the GL driver loaded until the leak check (see tests/CMakeLists.txt).
void preloadDriver() {
#ifdef PLIMO_PRELOAD
    setenv("LD_PRELOAD", PLIMO_PRELOAD, 0);
#endif
}

}  // namespace

Program::Program(std::string path_, std::string logDir_)
    : path(std::move(path_)), logDir(std::move(logDir_)) {
    mkdir(logDir.c_str(), 0755);
}

Program::~Program() {
    kill();
}

// Fork, send both output streams to the log, exec.
void Program::start() {
    if (pid > 0) throw std::logic_error("program already running");
    ++startCount;
    currentLog = logDir + "/plimo-" + std::to_string(startCount) + ".log";
    int fd = open(currentLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) throw std::runtime_error("cannot write " + currentLog + ": " + std::strerror(errno));
    pid = fork();
    if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // a driver killed by a test timeout takes the program along
        setSanitizerDefaults();
        preloadDriver();
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
        close(fd);
        execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        std::fprintf(stderr, "exec %s: %s\n", path.c_str(), std::strerror(errno));
        _exit(127);
    }
    close(fd);
    status = 0;
}

// Reap without blocking; keep the status once reaped.
bool Program::running() {
    if (pid <= 0) return false;
    int st = 0;
    pid_t r = waitpid(pid, &st, WNOHANG);
    if (r == 0) return true;
    status = r == pid ? st : 0;
    pid = -1;
    return false;
}

// Poll: the child may spend a while in its leak check.
bool Program::waitForEnd(int ms) {
    for (int waited = 0; running(); waited += POLL_MS) {
        if (waited >= ms) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(POLL_MS));
    }
    return true;
}

void Program::kill() {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    pid = -1;
}

void Program::signal(int number) {
    if (pid > 0) ::kill(pid, number);
}

bool Program::exitedCleanly() const {
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string Program::describeEnd() const {
    if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    return "unknown status " + std::to_string(status);
}

void Program::dropLog() const {
    unlink(currentLog.c_str());
}

std::string Program::readLog() const {
    std::ifstream in(currentLog);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Windows of the same title already there belong to another program.
Launched launchAndFindWindow(Program& program, XDriver& x, int timeoutMs) {
    const std::string pattern = mainTitlePattern();
    const std::vector<Window> before = findWindows(x.connection(), pattern);
    program.start();
    Launched result;
    const WindowWait wait =
        waitForWindow(x.connection(), pattern, before, [&] { return program.running(); }, timeoutMs, result.window);
    result.ended = wait == WindowWait::ENDED;
    if (wait == WindowWait::FOUND) x.watch(result.window);
    return result;
}

// The headers each sanitizer starts its report with.
std::string sanitizerReport(const std::string& log) {
    static const char* const markers[] = {"ERROR: AddressSanitizer", "runtime error:", "LeakSanitizer",
                                          "ERROR: UndefinedBehaviorSanitizer"};
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        for (const char* marker : markers)
            if (line.find(marker) != std::string::npos) return line;
    return {};
}
