// exit_status RECORD COMMAND [ARG...]: runs COMMAND and writes to the file
// RECORD the line "pid N" as soon as it runs, then how it ended: "exit N", or
// "signal N" with " core" when it dumped core. A shell's $? cannot tell an
// exit with code 143 from death by SIGTERM; the tests need to. SIGINT and
// SIGTERM are given back their default action, which a shell takes away from
// programs it starts in the background.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace {

constexpr int EXIT_USAGE = 2;
constexpr int EXIT_NOT_RUN = 127;  ///< as a shell reports a command it could not run

// Append one line to the record file.
bool record(const char* path, const char* format, int value, const char* suffix = "") {
    FILE* file = std::fopen(path, "a");
    if (!file) return false;
    std::fprintf(file, format, value, suffix);
    return std::fclose(file) == 0;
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
        execvp(argv[2], argv + 2);
        _exit(EXIT_NOT_RUN);
    }
    if (!record(argv[1], "pid %d\n", static_cast<int>(child))) return EXIT_USAGE;
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    if (WIFSIGNALED(status))
        record(argv[1], "signal %d%s\n", WTERMSIG(status), WCOREDUMP(status) ? " core" : "");
    else
        record(argv[1], "exit %d%s\n", WEXITSTATUS(status));
    return 0;
}
