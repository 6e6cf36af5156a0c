// Backlogs: another X client asks more of the real program than it can answer
// at once (resize requests on its window, clicks on its simulation view), and
// the program must still work the backlog off in time proportional to its
// length and answer a stop signal within a second.
//
//   plimo_backlog --program PATH rows [--row resize|clicks|quiet] [--answer-ms MS]
//                 [--exit-ms MS] [--log-dir DIR]
//       The checks: 0.5 s of resize requests, then SIGTERM; 3 s of clicks,
//       then SIGTERM: each start's window gone within the answer time (1000
//       ms), the program ended within the exit time after (1000) with exit
//       code 143;
//       15 s of resize requests and clicks on the tabs and the view's title,
//       then a close request: exit code 0, and nothing written to the
//       terminal. --row runs one of them.
//   plimo_backlog --program PATH table [--kind resize|clicks|drags] [--sizes N,N,...]
//                 [--rounds R] [--limit-s S] [--log-dir DIR]
//       A measurement, not a check: for each size, a fresh start is stopped
//       (SIGSTOP), sent N resize requests, N clicks or N drags (a press, five
//       moves, a release) on the simulation view, let go (SIGCONT) and
//       timed until it has worked them all off (a ping through its event loop
//       comes back); R rounds per size, given up after S seconds. Prints the
//       median wall and CPU time of the program with their spread.
//
// Exit code 0 if every check held (or the table was measured), 1 on a failed
// check, 2 on a usage or setup error.
#include "Check.h"
#include "Positions.h"
#include "Program.h"
#include "Rng.h"
#include "XDriver.h"

#include <X11/Xlib.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int STARTUP_TIMEOUT_MS = 60000;     ///< a sanitizer build under Mesa starts in seconds
constexpr int DEFAULT_ANSWER_MS = 1000;       ///< a stop signal is answered this soon, whatever waits
/// The program ends this soon after answering (a sanitizer build's leak check takes more).
constexpr int DEFAULT_EXIT_MS = 1000;
constexpr int RESIZE_FLOOD_MS = 500;          ///< the resize row's flood
constexpr int CLICK_FLOOD_MS = 3000;          ///< the click row's flood
constexpr int MIXED_FLOOD_MS = 15000;         ///< the quiet row's resizes and clicks
constexpr int MIXED_BURST = 256;              ///< resize requests and a tab click between two title clicks there
constexpr unsigned TITLE_SHOWN_WIDTH = 595;   ///< the window's own width: the view shows its title
constexpr unsigned TITLE_HIDDEN_WIDTH = 260;  ///< a view too narrow for its title
constexpr int TITLE_CLICK_DELAY_MAX_US = 20000;  ///< a click on the title this long at most after a resize
constexpr std::uint64_t QUIET_SEED = 7;
constexpr int CLOSE_TIMEOUT_MS = 120000;      ///< the quiet row's backlog worked off and the window closed
constexpr int FLUSH_EVERY = 64;               ///< requests sent between two flushes, as a busy client does
/// The flood's sizes, as a hostile client asks for them: from far below the
/// window's least size (the views then show no title, the pages scroll) to
/// well above its own, in steps that visit every size between.
constexpr int RESIZE_MIN_WIDTH = 200, RESIZE_WIDTH_RANGE = 601, RESIZE_STEP_X = 37;
constexpr int RESIZE_MIN_HEIGHT = 150, RESIZE_HEIGHT_RANGE = 451, RESIZE_STEP_Y = 29;
constexpr int DRAG_MOVES = 4;                 ///< pointer moves per drag of the drags backlog
constexpr int DRAG_SPAN = 9;                  ///< pixels the moves of a drag wander across
constexpr int DEFAULT_ROUNDS = 3;
constexpr int DEFAULT_LIMIT_S = 300;          ///< a backlog not worked off by then is reported as such
constexpr int END_POLL_MS = 5;                ///< between two looks at a program that is ending
const std::vector<long> DEFAULT_SIZES = {1000, 4000, 16000, 64000};

/// Options of the run.
struct Options {
    std::string program;
    std::string mode;
    std::string logDir = PLIMO_DEFAULT_LOG_DIR;
    int answerMs = DEFAULT_ANSWER_MS;
    int exitMs = DEFAULT_EXIT_MS;
    std::string kind = "resize";
    std::vector<long> sizes = DEFAULT_SIZES;
    int rounds = DEFAULT_ROUNDS;
    int limitS = DEFAULT_LIMIT_S;
    std::string row;  ///< only this row (resize, clicks or quiet); all when empty
};

// CPU time (user and system) that process `pid` has used so far, in ms; -1 if unknown.
long cpuMs(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');  // the name may hold spaces
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int k = 3; k <= 15 && fields >> field; ++k) {
        if (k == 14) utime = std::stol(field);
        if (k == 15) stime = std::stol(field);
    }
    return (utime + stime) * 1000 / sysconf(_SC_CLK_TCK);
}

/// One start of the program and the client that floods it.
class Target {
public:
    explicit Target(Program& program_) : program(program_) {
        const Launched launched = launchAndFindWindow(program, driver, STARTUP_TIMEOUT_MS);
        if (launched.ended)
            throw std::runtime_error("the program ended before its window showed: " + program.describeEnd());
        if (launched.window == None) throw std::runtime_error("no main window");
        window = launched.window;
        if (!driver.geometry(window, where)) throw std::runtime_error("the main window went away");
        if (!answered(STARTUP_TIMEOUT_MS)) throw std::runtime_error("no answer after the start");
    }

    /// A start still running at the end is killed.
    ~Target() { program.kill(); }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    Program& program;
    XDriver driver;
    Window window = None;
    Rect where;

    /// A ping through the event loop comes back within `ms`: all sent before it is handled.
    bool answered(int ms) {
        driver.sync();
        return driver.ping(window, ms, [&] { return program.running(); });
    }

    /// Resize request number `k` of a flood.
    void resize(long k) {
        const long width = RESIZE_MIN_WIDTH + k * RESIZE_STEP_X % RESIZE_WIDTH_RANGE;
        const long height = RESIZE_MIN_HEIGHT + k * RESIZE_STEP_Y % RESIZE_HEIGHT_RANGE;
        XResizeWindow(driver.connection(), window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    }

    /// A click (press and release of the left button) where the pointer is.
    void click() {
        driver.button(1, true);
        driver.button(1, false);
    }

    /// Drag number `k` on the simulation view, from where the pointer is: a
    /// press, a few moves (which turn the 3-D view), a release back at the start.
    void drag(long k) {
        const probe::Region view = Positions::standard().region("SIM_VIEW");
        const int x = where.x + view.x + view.width / 2, y = where.y + view.y + view.height / 2;
        driver.button(1, true);
        for (int move = 1; move <= DRAG_MOVES; ++move)
            driver.moveTo(x + static_cast<int>((k + move) % DRAG_SPAN) - DRAG_SPAN / 2, y + move);
        driver.moveTo(x, y);
        driver.button(1, false);
    }

    /// Moves the pointer to window point `name` of the table (tests/support/positions.txt).
    void pointAt(const char* name) {
        const Point p = Positions::standard().point(name);
        driver.moveTo(where.x + p.x, where.y + p.y);
    }

    /// Moves the pointer to the middle of the simulation view.
    void pointAtView() {
        const probe::Region view = Positions::standard().region("SIM_VIEW");
        driver.moveTo(where.x + view.x + view.width / 2, where.y + view.y + view.height / 2);
    }

    /// Sends `send(k)` for k = 0, 1, ... for `ms`, flushed in batches, and
    /// waits until the server has taken all; returns how many were sent.
    template <class Send>
    long flood(int ms, Send send) {
        const auto start = Clock::now();
        long k = 0;
        while (msSince(start) < ms) {
            for (int batch = 0; batch < FLUSH_EVERY; ++batch) send(k++);
            XFlush(driver.connection());
        }
        XSync(driver.connection(), False);
        return k;
    }

    /// Ms until the main window is gone or the program has ended, at most `ms`; -1 if neither.
    long windowGoneWithin(int ms) {
        const auto start = Clock::now();
        for (;;) {
            driver.sync();  // reads the window's end, if it came
            if (driver.gone() || !program.running()) return msSince(start);
            if (msSince(start) >= ms) return -1;
            sleepMs(END_POLL_MS);
        }
    }

    /// Ms until the program has ended, at most `ms`; -1 if it has not.
    long endsWithin(int ms) {
        const auto start = Clock::now();
        while (program.running()) {
            if (msSince(start) >= ms) return -1;
            sleepMs(END_POLL_MS);
        }
        return msSince(start);
    }
};

// One row: a flood of `what`, then SIGTERM, which the program must answer
// within the answer time (its window gone: the loop has ended and the windows
// are destroyed) and end with 143 within the exit time after that.
void stopAfterFlood(const Options& options, Program& program, const std::string& what, int floodMs, bool clicks) {
    Target target(program);
    long sent = 0;
    if (clicks) {
        target.pointAtView();
        sent = target.flood(floodMs, [&](long) { target.click(); });
    } else {
        sent = target.flood(floodMs, [&](long k) { target.resize(k); });
    }
    target.program.signal(SIGTERM);
    const long answered = target.windowGoneWithin(options.answerMs);
    std::printf("%-52s %7ld sent   ", (what + ", then SIGTERM").c_str(), sent);
    if (answered < 0) {
        std::printf("window still there %d ms later\n", options.answerMs);
        throw CheckFailed(what + ": SIGTERM not answered within " + std::to_string(options.answerMs) + " ms");
    }
    const long ended = target.endsWithin(options.exitMs);
    if (ended < 0) {
        std::printf("window gone %ld ms later, still running %d ms after that\n", answered, options.exitMs);
        throw CheckFailed(what + ": the program did not end within " + std::to_string(options.exitMs) +
                          " ms of destroying its window");
    }
    std::printf("window gone %4ld ms later, ended %4ld ms after that, %s\n", answered, ended,
                target.program.describeEnd().c_str());
    if (target.program.describeEnd() != "exit code 143")
        throw CheckFailed(what + ": SIGTERM ended it with " + target.program.describeEnd() + ", not exit code 143");
}

// Bursts of resize requests with a click on a tab among them, and between
// the bursts the window made wide and narrow by turns with a click on the
// view's title after each, at random moments: as a class does while the
// teacher drags the window about. The title goes when the view narrows, and
// a click the server sent it while it showed may come to be handled after
// the program hid it. Nothing may reach the terminal.
void quietUnderFlood(Program& program) {
    Target target(program);
    const char* const tabs[] = {"TAB_KONTROLA", "TAB_WIDOK", "TAB_KONFIGURACJA"};
    const probe::Region view = Positions::standard().region("SIM_VIEW");
    const Point title{view.x + view.width / 2, Positions::standard().point("TAB_KONTROLA").y};
    Rng rng(QUIET_SEED);
    Display* const display = target.driver.connection();
    const auto start = Clock::now();
    long sent = 0;
    for (long round = 0; msSince(start) < MIXED_FLOOD_MS; ++round) {
        for (int k = 0; k < MIXED_BURST; ++k, ++sent) {
            if (k == MIXED_BURST / 2) {
                target.pointAt(tabs[round % 3]);
                target.click();
            } else {
                target.resize(sent);
            }
            if (k % FLUSH_EVERY == 0) XFlush(display);
        }
        for (const unsigned width : {TITLE_SHOWN_WIDTH, TITLE_HIDDEN_WIDTH}) {
            XResizeWindow(display, target.window, width, static_cast<unsigned>(target.where.height));
            XFlush(display);
            std::this_thread::sleep_for(std::chrono::microseconds(rng.between(0, TITLE_CLICK_DELAY_MAX_US)));
            target.driver.moveTo(target.where.x + title.x, target.where.y + title.y);
            target.click();
            XFlush(display);
            sent += 2;
        }
    }
    XResizeWindow(display, target.window, static_cast<unsigned>(target.where.width),
                  static_cast<unsigned>(target.where.height));
    XSync(display, False);
    const auto last = Clock::now();
    if (!target.answered(CLOSE_TIMEOUT_MS)) throw CheckFailed("the resize and click flood was not worked off");
    const long workedOff = msSince(last);
    target.driver.closeTopLevels();
    if (target.endsWithin(CLOSE_TIMEOUT_MS) < 0) throw CheckFailed("the program did not end when asked to close");
    std::printf("%-52s %7ld sent   worked off %ld ms later, %s\n", "15 s of resizes and clicks, then close", sent,
                workedOff, target.program.describeEnd().c_str());
    if (!target.program.exitedCleanly()) throw CheckFailed("closed after the flood: " + target.program.describeEnd());
    const std::string log = target.program.readLog();
    if (!log.empty()) throw CheckFailed("the program wrote to the terminal during the flood:\n" + log.substr(0, 2000));
}

// Every row, each on a start of its own; a failed one does not stop the others.
void rows(const Options& options) {
    Program program(options.program, options.logDir);
    const std::vector<std::pair<std::string, std::function<void()>>> checks = {
        {"resize", [&] { stopAfterFlood(options, program, "0.5 s of resize requests", RESIZE_FLOOD_MS, false); }},
        {"clicks",
         [&] { stopAfterFlood(options, program, "3 s of clicks on the simulation view", CLICK_FLOOD_MS, true); }},
        {"quiet", [&] { quietUnderFlood(program); }},
    };
    int failed = 0;
    for (const auto& [name, check] : checks) {
        if (!options.row.empty() && options.row != name) continue;
        try {
            check();
        } catch (const CheckFailed& failure) {
            std::printf("FAIL: %s\n", failure.what());
            ++failed;
        }
    }
    if (failed > 0) throw CheckFailed(std::to_string(failed) + " of " + std::to_string(checks.size()) + " rows failed");
    std::printf("backlog rows: ok\n");
}

/// The median and the extremes of some measures.
struct Spread {
    long median, low, high;
};

Spread spread(std::vector<long> values) {
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

// One backlog of `size` sent to a stopped start and timed from SIGCONT until
// worked off; false if not within the limit. Wall and CPU time in ms.
bool measureBacklog(const Options& options, Program& program, long size, long& wallMs, long& cpu) {
    Target target(program);
    if (options.kind != "resize") target.pointAtView();
    target.driver.sync();
    target.program.signal(SIGSTOP);
    for (long k = 0; k < size; ++k) {
        if (options.kind == "clicks") target.click();
        else if (options.kind == "drags") target.drag(k);
        else target.resize(k);
        if (k % FLUSH_EVERY == 0) XFlush(target.driver.connection());
    }
    XSync(target.driver.connection(), False);
    const long cpuBefore = cpuMs(target.program.processId());
    const auto start = Clock::now();
    target.program.signal(SIGCONT);
    const bool done = target.answered(options.limitS * 1000);
    wallMs = msSince(start);
    cpu = cpuMs(target.program.processId()) - cpuBefore;
    target.program.kill();
    return done;
}

void table(const Options& options) {
    std::printf("%s backlog, %d rounds per size (load %s)\n", options.kind.c_str(), options.rounds,
                [] {
                    std::ifstream in("/proc/loadavg");
                    std::string a, b, c;
                    in >> a >> b >> c;
                    return a + " " + b + " " + c;
                }()
                    .c_str());
    Program program(options.program, options.logDir);
    std::printf("%8s  %22s  %22s  %12s\n", "size", "worked off, ms", "CPU of the program, ms", "CPU us/event");
    for (long size : options.sizes) {
        std::vector<long> walls, cpus;
        bool late = false;
        for (int round = 0; round < options.rounds && !late; ++round) {
            long wall = 0, cpu = 0;
            late = !measureBacklog(options, program, size, wall, cpu);
            walls.push_back(wall);
            cpus.push_back(cpu);
        }
        if (late) {
            std::printf("%8ld  %22s\n", size, ("> " + std::to_string(options.limitS * 1000) + " (given up)").c_str());
            continue;
        }
        const Spread wall = spread(walls), cpu = spread(cpus);
        char wallText[64], cpuText[64];
        std::snprintf(wallText, sizeof wallText, "%ld (%ld-%ld)", wall.median, wall.low, wall.high);
        std::snprintf(cpuText, sizeof cpuText, "%ld (%ld-%ld)", cpu.median, cpu.low, cpu.high);
        std::printf("%8ld  %22s  %22s  %12.1f\n", size, wallText, cpuText, 1000.0 * cpu.median / size);
    }
}

std::vector<long> parseSizes(const std::string& text) {
    std::vector<long> sizes;
    std::istringstream in(text);
    for (std::string word; std::getline(in, word, ',');) sizes.push_back(std::stol(word));
    return sizes;
}

Options parse(int argc, char* argv[]) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--program") options.program = value();
        else if (arg == "--log-dir") options.logDir = value();
        else if (arg == "--answer-ms") options.answerMs = std::stoi(value());
        else if (arg == "--exit-ms") options.exitMs = std::stoi(value());
        else if (arg == "--kind") options.kind = value();
        else if (arg == "--sizes") options.sizes = parseSizes(value());
        else if (arg == "--rounds") options.rounds = std::stoi(value());
        else if (arg == "--limit-s") options.limitS = std::stoi(value());
        else if (arg == "--row") options.row = value();
        else if (arg == "rows" || arg == "table") options.mode = arg;
        else throw std::invalid_argument("unknown option " + arg);
    }
    if (options.program.empty()) throw std::invalid_argument("--program PATH is required");
    if (options.mode.empty()) throw std::invalid_argument("say rows or table");
    if (options.kind != "resize" && options.kind != "clicks" && options.kind != "drags")
        throw std::invalid_argument("--kind is resize, clicks or drags");
    if (options.answerMs < 1 || options.exitMs < 1 || options.rounds < 1 || options.limitS < 1 ||
        options.sizes.empty() || *std::min_element(options.sizes.begin(), options.sizes.end()) < 1)
        throw std::invalid_argument("counts and times must be positive");
    return options;
}

}  // namespace

int main(int argc, char* argv[]) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Options options;
    try {
        options = parse(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr,
                     "plimo_backlog: %s\n"
                     "usage: plimo_backlog --program PATH rows [--row resize|clicks|quiet] [--answer-ms MS]\n"
                     "                     [--exit-ms MS] [--log-dir DIR]\n"
                     "       plimo_backlog --program PATH table [--kind resize|clicks|drags] [--sizes N,N,...]\n"
                     "                     [--rounds R] [--limit-s S] [--log-dir DIR]\n",
                     error.what());
        return 2;
    }
    try {
        if (options.mode == "rows") rows(options);
        else table(options);
    } catch (const CheckFailed& failure) {
        std::printf("FAIL: %s\n", failure.what());
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "plimo_backlog: %s\n", error.what());
        return 2;
    }
    return 0;
}
