// Monkey test: random clicks, drags, wheel turns and key presses over the whole
// main window (and a little outside it) and over any dialog it opens, injected
// into the real program under X. The program must neither crash, hang nor
// report a sanitizer error; when it quits on its own with 0 (Wyjście, Alt+W) it
// is started again and the run goes on.
//
//   plimo_monkey --program PATH [--events N] [--seed S] [--time-limit SECONDS] [--log-dir DIR]
//
// The logs of the program's starts go to DIR, by default the folder logs/
// beside the driver in the build tree.
// The run stops after N events, or earlier at the time limit (and says so).
// Ends with one line: events survived, restarts, seconds. Exit code 0 if the
// program survived every event, 1 if it failed, 2 on a usage or setup error.
#include "Program.h"
#include "Rng.h"
#include "XDriver.h"

#include <X11/keysym.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr long DEFAULT_EVENTS = 100000;
constexpr std::uint64_t DEFAULT_SEED = 1;
constexpr int DEFAULT_TIME_LIMIT_S = 480;  ///< a safety net; the count normally ends the run first
constexpr int PING_EVERY = 50;             ///< events between round trips through the program's event loop
constexpr int STARTUP_TIMEOUT_MS = 60000;  ///< a sanitizer build under Mesa starts in seconds, not minutes
constexpr int ANSWER_TIMEOUT_MS = 60000;   ///< no answer to a ping for this long is a hang
constexpr int EXIT_TIMEOUT_MS = 60000;     ///< the leak check at exit takes a while
constexpr int CLOSE_TRIES = 10;            ///< close requests at the end (a modal dialog takes one)
constexpr int CLOSE_WAIT_MS = 1000;
constexpr int HISTORY = 40;                ///< last events shown with a failure

// Where the pointer goes: a margin around the window, the control panel (its
// widgets are small), its tab strip (so every page gets visited).
constexpr int OUTSIDE_MARGIN = 12;
constexpr int PANEL_WIDTH = 160;
constexpr int TAB_STRIP_HEIGHT = 28;
constexpr int NEAR_DRAG = 60;              ///< short drags end within this many pixels
constexpr int MAX_DRAG_STEPS = 5;
constexpr int MAX_WHEEL_NOTCHES = 3;
constexpr int DIALOG_PERCENT = 70;         ///< events aimed at an open dialog

enum class Kind { Move, Click, Drag, Wheel, Key };

/// One user event: what it is and where, enough to print and to perform it.
struct Action {
    Kind kind = Kind::Move;
    bool inDialog = false;   ///< aimed at the newest dialog rather than the main window
    Window target = None;    ///< the window aimed at; it gets the keyboard focus
    Rect frame;              ///< where that window is
    int x = 0, y = 0;        ///< where it happens (a drag's start)
    int toX = 0, toY = 0;    ///< a drag's end
    unsigned button = 1;
    int count = 1;           ///< clicks, drag steps or wheel notches
    KeySym modifier = NoSymbol;
    KeySym key = NoSymbol;
};

// Weights of the kinds of event, in percent.
constexpr int MOVE_PERCENT = 10;
constexpr int CLICK_PERCENT = 32;
constexpr int DRAG_PERCENT = 18;
constexpr int WHEEL_PERCENT = 10;  // the rest are key presses

// Keys that move focus, press buttons, close dialogs, step dials.
const KeySym NAMED_KEYS[] = {XK_space, XK_Return, XK_Escape, XK_Tab,    XK_Left,        XK_Right,
                             XK_Up,    XK_Down,   XK_Home,   XK_End,    XK_Prior,       XK_Next,
                             XK_KP_Add, XK_KP_Subtract, XK_BackSpace, XK_Delete, XK_F1, XK_F10};
constexpr int NAMED_KEY_COUNT = sizeof(NAMED_KEYS) / sizeof(NAMED_KEYS[0]);
const char ALNUM[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr int ALNUM_COUNT = sizeof(ALNUM) - 1;

// Pick a point in the main window: mostly anywhere around it, often on the panel.
void pickMainPoint(Rng& rng, const Rect& window, int& x, int& y) {
    const int panelLeft = window.x + window.width - PANEL_WIDTH;
    switch (rng.below(10)) {
    case 0:  // the tab strip
        x = rng.between(panelLeft, window.x + window.width - 1);
        y = rng.between(window.y, window.y + TAB_STRIP_HEIGHT);
        break;
    case 1:  // the control panel
        x = rng.between(panelLeft, window.x + window.width - 1);
        y = rng.between(window.y, window.y + window.height - 1);
        break;
    default:  // the whole window and a margin around it
        x = rng.between(window.x - OUTSIDE_MARGIN, window.x + window.width - 1 + OUTSIDE_MARGIN);
        y = rng.between(window.y - OUTSIDE_MARGIN, window.y + window.height - 1 + OUTSIDE_MARGIN);
        break;
    }
}

// Pick a point in a dialog or a margin around it.
void pickDialogPoint(Rng& rng, const Rect& dialog, int& x, int& y) {
    x = rng.between(dialog.x - OUTSIDE_MARGIN, dialog.x + dialog.width - 1 + OUTSIDE_MARGIN);
    y = rng.between(dialog.y - OUTSIDE_MARGIN, dialog.y + dialog.height - 1 + OUTSIDE_MARGIN);
}

// Left most often; right places sources on the map; middle does little.
unsigned pickButton(Rng& rng) {
    int r = rng.below(100);
    return r < 60 ? 1 : r < 85 ? 3 : 2;
}

// Mostly plain keys; Alt with a letter or digit reaches the buttons' hot keys.
void pickKey(Rng& rng, Action& a) {
    int r = rng.below(100);
    auto alnum = [&] { return static_cast<KeySym>(ALNUM[rng.below(ALNUM_COUNT)]); };
    auto named = [&] { return NAMED_KEYS[rng.below(NAMED_KEY_COUNT)]; };
    if (r < 8) {
        a.modifier = XK_Alt_L;
        a.key = alnum();
    } else if (r < 16) {
        a.modifier = XK_Shift_L;
        a.key = rng.chance(50) ? named() : alnum();
    } else if (r < 23) {
        a.modifier = XK_Control_L;
        a.key = rng.chance(50) ? named() : alnum();
    } else {
        a.key = rng.chance(60) ? named() : alnum();
    }
}

// An open dialog gets most events, as it has a user's attention (a modal one
// ignores the main window); without that the run would stall in the About box,
// which opens away from the main window.
Action randomAction(Rng& rng, const TopLevel& main, const std::vector<TopLevel>& dialogs) {
    Action a;
    a.inDialog = !dialogs.empty() && rng.chance(DIALOG_PERCENT);
    const TopLevel& target = a.inDialog ? dialogs.back() : main;
    a.target = target.id;
    a.frame = target.where;
    auto pickPoint = [&](int& x, int& y) {
        if (a.inDialog) pickDialogPoint(rng, a.frame, x, y);
        else pickMainPoint(rng, a.frame, x, y);
    };
    int r = rng.below(100);
    pickPoint(a.x, a.y);
    if (r < MOVE_PERCENT) {
        a.kind = Kind::Move;
    } else if (r < MOVE_PERCENT + CLICK_PERCENT) {
        a.kind = Kind::Click;
        a.button = pickButton(rng);
        a.count = rng.chance(10) ? 2 : 1;
    } else if (r < MOVE_PERCENT + CLICK_PERCENT + DRAG_PERCENT) {
        a.kind = Kind::Drag;
        a.button = pickButton(rng);
        a.count = rng.between(1, MAX_DRAG_STEPS);
        if (rng.chance(50)) {
            a.toX = a.x + rng.between(-NEAR_DRAG, NEAR_DRAG);
            a.toY = a.y + rng.between(-NEAR_DRAG, NEAR_DRAG);
        } else {
            pickPoint(a.toX, a.toY);
        }
    } else if (r < MOVE_PERCENT + CLICK_PERCENT + DRAG_PERCENT + WHEEL_PERCENT) {
        a.kind = Kind::Wheel;
        a.button = rng.chance(50) ? 4 : 5;
        a.count = rng.between(1, MAX_WHEEL_NOTCHES);
    } else {
        a.kind = Kind::Key;
        pickKey(rng, a);
    }
    return a;
}

std::string keyName(KeySym key) {
    const char* name = XKeysymToString(key);
    return name ? name : "?";
}

std::string describe(const Action& a) {
    char text[160];
    const Rect& window = a.frame;
    const int x = a.x - window.x, y = a.y - window.y;  // relative to the window, as in its layout
    switch (a.kind) {
    case Kind::Move:
        std::snprintf(text, sizeof text, "move to (%d,%d)", x, y);
        break;
    case Kind::Click:
        std::snprintf(text, sizeof text, "%s button %u at (%d,%d)", a.count == 2 ? "double-click" : "click",
                      a.button, x, y);
        break;
    case Kind::Drag:
        std::snprintf(text, sizeof text, "drag button %u from (%d,%d) to (%d,%d) in %d steps", a.button, x, y,
                      a.toX - window.x, a.toY - window.y, a.count);
        break;
    case Kind::Wheel:
        std::snprintf(text, sizeof text, "wheel %s x%d at (%d,%d)", a.button == 4 ? "up" : "down", a.count, x,
                      y);
        break;
    case Kind::Key:
        std::snprintf(text, sizeof text, "key %s%s at (%d,%d)",
                      a.modifier ? (keyName(a.modifier) + "+").c_str() : "", keyName(a.key).c_str(), x, y);
        break;
    }
    return (a.inDialog ? "dialog: " : "") + std::string(text);
}

// Every press is released within the same event, so no button or key stays down.
// There is no window manager: the window aimed at gets the focus, as a click
// or the pointer would give it under one.
void perform(XDriver& x, const Action& a) {
    x.focus(a.target);
    x.moveTo(a.x, a.y);
    switch (a.kind) {
    case Kind::Move:
        break;
    case Kind::Click:
    case Kind::Wheel:
        for (int i = 0; i < a.count; ++i) {
            x.button(a.button, true);
            x.button(a.button, false);
        }
        break;
    case Kind::Drag:
        x.button(a.button, true);
        for (int i = 1; i <= a.count; ++i)
            x.moveTo(a.x + (a.toX - a.x) * i / a.count, a.y + (a.toY - a.y) * i / a.count);
        x.button(a.button, false);
        break;
    case Kind::Key:
        if (a.modifier) x.key(a.modifier, true);
        x.key(a.key, true);
        x.key(a.key, false);
        if (a.modifier) x.key(a.modifier, false);
        break;
    }
    x.sync();
}

struct Options {
    std::string program;
    std::string logDir = PLIMO_DEFAULT_LOG_DIR;  ///< in the build tree, wherever it is started from
    long events = DEFAULT_EVENTS;
    std::uint64_t seed = DEFAULT_SEED;
    int timeLimit = DEFAULT_TIME_LIMIT_S;
};

Options parseOptions(int argc, char* argv[]) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc) throw std::invalid_argument("missing value after " + arg);
        const char* value = argv[++i];
        if (arg == "--program") o.program = value;
        else if (arg == "--log-dir") o.logDir = value;
        else if (arg == "--events") o.events = std::stol(value);
        else if (arg == "--seed") o.seed = std::stoull(value);
        else if (arg == "--time-limit") o.timeLimit = std::stoi(value);
        else throw std::invalid_argument("unknown option " + arg);
    }
    if (o.program.empty()) throw std::invalid_argument("--program is required");
    return o;
}

/// The run: starts, events, restarts, and the first failure if any.
class Monkey {
public:
    explicit Monkey(const Options& o) : options(o), program(o.program, o.logDir), rng(o.seed) {}

    int run();

private:
    bool launch();
    bool checkEnd(const char* how);
    bool shutDown();
    bool fail(const std::string& reason);
    double seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }

    Options options;
    XDriver x;
    Program program;
    Rng rng;
    Window window = None;
    Rect area;
    long events = 0;
    int restarts = 0;
    double restartSeconds = 0;  ///< spent waiting for ends and starts
    std::deque<std::string> history;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

// Start the program and wait until its main window answers.
bool Monkey::launch() {
    auto alive = [this] { return program.running(); };
    const Launched launched = launchAndFindWindow(program, x, STARTUP_TIMEOUT_MS);
    window = launched.window;
    if (launched.ended)
        return checkEnd("ended before showing its window") && fail("the program ended before showing its window");
    if (window == None) return fail("the main window did not appear");
    if (!x.geometry(window, area)) return fail("the main window vanished at start");
    std::printf("monkey: start %d at event #%ld: window %dx%d at (%d,%d)\n", program.starts(), events,
                area.width, area.height, area.x, area.y);
    if (!x.ping(window, STARTUP_TIMEOUT_MS, alive)) return fail("the program did not answer after starting");
    return true;
}

// The program has ended or closed its window: fine if it exited with 0 and no
// sanitizer spoke; then it is started again.
bool Monkey::checkEnd(const char* how) {
    if (!program.waitForEnd(EXIT_TIMEOUT_MS)) {
        program.kill();
        return fail(std::string(how) + ", but the program did not exit");
    }
    std::string report = sanitizerReport(program.readLog());
    if (!report.empty()) return fail("sanitizer report: " + report);
    if (!program.exitedCleanly()) return fail("the program ended with " + program.describeEnd());
    program.dropLog();
    return true;
}

// Close the way a window manager would, then wait for the leak check.
bool Monkey::shutDown() {
    for (int i = 0; i < CLOSE_TRIES && program.running(); ++i) {
        x.closeTopLevels();
        program.waitForEnd(CLOSE_WAIT_MS);
    }
    return checkEnd("closed at the end");
}

bool Monkey::fail(const std::string& reason) {
    std::printf("monkey: FAILED at event #%ld (seed %llu, start %d): %s\n", events,
                static_cast<unsigned long long>(options.seed), program.starts(), reason.c_str());
    std::printf("monkey: the last %zu events, oldest first:\n", history.size());
    for (const std::string& line : history) std::printf("  %s\n", line.c_str());
    std::printf("monkey: output of the program (%s):\n%s\n", program.logPath().c_str(),
                program.readLog().c_str());
    return false;
}

int Monkey::run() {
    bool ok = launch();
    auto alive = [this] { return program.running(); };
    while (ok && events < options.events && seconds() < options.timeLimit) {
        Action a = randomAction(rng, {window, area}, x.dialogs());
        history.push_back("#" + std::to_string(events) + " " + describe(a));
        if (history.size() > HISTORY) history.pop_front();
        perform(x, a);
        ++events;
        bool ended = !program.running() || x.gone();
        if (!ended && events % PING_EVERY == 0 && !x.ping(window, ANSWER_TIMEOUT_MS, alive)) {
            ended = !program.running() || x.gone();
            if (!ended) ok = fail("the program stopped answering (hang)");
        }
        if (ok && ended) {
            const double before = seconds();
            ok = checkEnd("the window closed");
            if (ok) {
                ++restarts;
                ok = launch();
            }
            restartSeconds += seconds() - before;
        }
    }
    if (ok) ok = shutDown();
    const double elapsed = seconds();
    if (ok && events < options.events)
        std::printf("monkey: the time limit (%d s) ended the run before %ld events\n", options.timeLimit,
                    options.events);
    std::printf("monkey: %s %ld events, %d restarts, %.1f s (seed %llu, %ld X input events, %.1f s in "
                "restarts)\n",
                ok ? "PASSED: survived" : "FAILED: after", events, restarts, elapsed,
                static_cast<unsigned long long>(options.seed), x.injected(), restartSeconds);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    try {
        Options options = parseOptions(argc, argv);
        return Monkey(options).run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "monkey: %s\n", e.what());
        return 2;
    }
}
