// exit_status RECORD COMMAND [ARG...]: runs COMMAND and writes to the file
// RECORD the line "pid N" as soon as it runs, then how it ended: "exit N", or
// "signal N" with " core" when it dumped core; then "ended NS", the wall-clock
// time of the end in nanoseconds since the epoch, as `date +%s%N` gives it. A shell's $? cannot tell an
// exit with code 143 from death by SIGTERM; the tests need to. SIGINT and
// SIGTERM are given back their default action, which a shell takes away from
// programs it starts in the background, and so is SIGHUP, which nohup takes.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <ctime>

namespace {

constexpr int EXIT_USAGE = 2;
constexpr int EXIT_NOT_RUN = 127;  ///< as a shell reports a command it could not run

constexpr long long NANOSECONDS_PER_SECOND = 1000000000LL;

// Append one line to the record file.
bool record(const char* path, const char* format, int value, const char* suffix = "") {
    FILE* file = std::fopen(path, "a");
    if (!file) return false;
    std::fprintf(file, format, value, suffix);
    return std::fclose(file) == 0;
}

// Append the "ended" line with the time now.
void recordEnd(const char* path) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "ended %lld\n", now.tv_sec * NANOSECONDS_PER_SECOND + now.tv_nsec);
        std::fclose(file);
    }
}

}  // namespace

// Fork, exec, wait, record.
int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: exit_status RECORD COMMAND [ARG...]\n");
        return EXIT_USAGE;
    }
    const pid_t child = fork();
    if (child < 0) return EXIT_NOT_RUN;
    if (child == 0) {
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        signal(SIGHUP, SIG_DFL);
        execvp(argv[2], argv + 2);
        _exit(EXIT_NOT_RUN);
    }
    if (!record(argv[1], "pid %d\n", static_cast<int>(child))) return EXIT_USAGE;
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    const char* const path = argv[1];
    if (WIFSIGNALED(status))
        record(path, "signal %d%s\n", WTERMSIG(status), WCOREDUMP(status) ? " core" : "");
    else
        record(path, "exit %d%s\n", WEXITSTATUS(status));
    recordEnd(path);
    return 0;
}
