// Stress test: an impatient class at the real program. Bursts of double-clicks
// on "Pauza" and "Start.", floods of right clicks and wall drags on the editor
// map, floods of rotate and zoom drags on the simulation view, injected through
// XTest, some while the program is stopped as on a machine busy elsewhere.
// After each burst:
//   - no pointer grab is left: a window of another X client gets a click;
//   - the program has worked the burst off within a second (a round trip
//     through its event loop comes back) and answers a click on a tab within
//     a second;
//   - what the editor flood left (walls, sources, a held line's preview and
//     marks) and where the rotate flood left the 3-D view and its dials is
//     what the same input sent one event at a time leaves. Zoom floods are not
//     compared: the toolkit merges waiting moves, and a float zoom rounded (or
//     stopped at 0) per move ends differently after merged moves.
// Then a thousand quick clicks on the view type while paused, which must be
// worked off within three seconds and leave the view that their last click
// chose (each click drew a frame once, for half a minute of deafness).
//
//   plimo_stress --program PATH [--drags N] [--clicks N] [--rounds N] [--seed S]
//                [--answer-ms MS] [--log-dir DIR] [--only-flood] [--spread-ms MS]
//                [--view-clicks N] [--view-clicks-answer-ms MS] [--only-view-clicks]
//
// The logs of the program's starts and the pictures of a failure go to DIR,
// by default the folder logs/ beside the driver in the build tree.
// Prints what each burst took and ends with one line. Exit code 0 if every
// check held, 1 on a failed check, 2 on a usage or setup error.
#include "Check.h"
#include "Positions.h"
#include "Program.h"
#include "Rng.h"
#include "XDriver.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int DEFAULT_DRAGS = 60;            ///< wall drags, and rotate/zoom drags, per flood
constexpr int DEFAULT_CLICKS = 60;           ///< right clicks per flood on the editor map
constexpr int DEFAULT_ROUNDS = 16;           ///< double-click bursts on the run buttons
constexpr std::uint64_t DEFAULT_SEED = 13;
constexpr int DEFAULT_ANSWER_MS = 1000;      ///< a click must be answered this soon after a burst
constexpr int DEFAULT_VIEW_CLICKS = 1000;    ///< quick clicks on the view type while paused
constexpr int DEFAULT_VIEW_CLICKS_ANSWER_MS = 3000;  ///< ... worked off this soon after the last one
constexpr int STARTUP_TIMEOUT_MS = 60000;    ///< a sanitizer build under Mesa starts in seconds
constexpr int SLOW_TIMEOUT_MS = 60000;       ///< one slowly sent event, or catching up after a flood
constexpr int STATE_TIMEOUT_MS = 10000;      ///< the run buttons follow a click at their next update
constexpr int LOOK_POLL_MS = 10;             ///< between two looks at the screen
constexpr long STILL_MS = 300;               ///< a view unchanged this long has its last frame
constexpr int FLUSH_EVERY = 16;              ///< fast input goes out in small batches, as a hand makes it
constexpr int CLICK_HOLD_MS = 8;             ///< a quick click's press lasts this long
constexpr int GAP_MIN_MS = 20;               ///< between the two clicks of a nervous double-click
constexpr int GAP_MAX_MS = 80;
constexpr int MAX_VIEW_MOVES = 4;            ///< moves per drag on the simulation view
constexpr int MAX_WALL_MOVES = 5;            ///< moves per wall drag on the editor map
constexpr int MIN_DRAG_MOVES = 2;
constexpr int WOBBLE = 3;                    ///< a hand's deviation from the straight line, pixels
constexpr int LEAVE_PERCENT = 15;            ///< wall drags that end outside the map
constexpr int BEYOND_MAP = 30;               ///< how far outside, at most, pixels
constexpr int EDGE_INSET = 2;                ///< other points stay this far inside the map's edge
constexpr int RIGHT_CLICK_IN_DRAG_PERCENT = 10;
constexpr int DRAG_PERCENT = 50;             ///< of the flood's gestures while both kinds remain
constexpr int VIEW_INSET = 10;               ///< drags stay this far inside the simulation view

/// A rectangle of the window, in window pixels.
struct Area {
    int x, y, width, height;
};

// Where things are in the main window, from the table the end-to-end tests
// read too (tests/support/positions.txt).
const Positions& table = Positions::standard();

Area area(const char* name) {
    const probe::Region r = table.region(name);
    return {r.x, r.y, r.width, r.height};
}

const int TAB_Y = table.point("TAB_KONTROLA").y;
const int TAB_KONTROLA_X = table.point("TAB_KONTROLA").x;
const int TAB_WIDOK_X = table.point("TAB_WIDOK").x;
const int TAB_KONFIGURACJA_X = table.point("TAB_KONFIGURACJA").x;
const int BUTTON_X = table.point("BUTTON_START").x;
const int BUTTON_START_Y = table.point("BUTTON_START").y;
const int BUTTON_PAUZA_Y = table.point("BUTTON_PAUZA").y;
const int BUTTON_CZYSC_X = table.point("BUTTON_CZYSC").x;
const int BUTTON_CZYSC_Y = table.point("BUTTON_CZYSC").y;
const int RADIO_X = table.point("RADIO_MODEL3D").x;
const int RADIO_MODEL3D_Y = table.point("RADIO_MODEL3D").y;
const int RADIO_LINIE3D_Y = table.point("RADIO_LINIE3D").y;
const int RADIO_LINIE2D_Y = table.point("RADIO_LINIE2D").y;

const Area START_LABEL = area("START_LABEL");  ///< "Start.": black text while it can be pressed
const Area PAUZA_LABEL = area("PAUZA_LABEL");  ///< "Pauza": likewise
/// Something only one tab's page shows: white pixels, more than `whiteMin` of them.
struct PageMark {
    Area area;
    int whiteMin;
};
const PageMark KONTROLA_MARK{area("KONTROLA_MARK"), table.number("KONTROLA_MARK_MIN")};
const PageMark WIDOK_MARK{area("WIDOK_MARK"), table.number("WIDOK_MARK_MIN")};
const PageMark KONFIGURACJA_MARK{area("KONFIGURACJA_MARK"), table.number("KONFIGURACJA_MARK_MIN")};
const Area EDITOR_MAP = area("EDITOR_MAP");
const Area SIM_VIEW = area("SIM_VIEW");  ///< inside the simulation view's frame
const Area DIALS = area("DIALS");        ///< the rotation and zoom dials with their labels
/// The 3-D view of one state drawn after frames of another style differs at
/// the faces of the wall boxes (the renderers carry running vertices from one
/// frame to the next): a few thousand pixels. The two styles differ in tens
/// of thousands.
constexpr long STYLE_HISTORY_NOISE = 6000;
/// The view counts as drawn again once less than a tenth of it has the colour
/// of a window laid over it, a magenta that no view draws.
constexpr unsigned long LID_COLOUR = 0xFF00FF;
constexpr long LID_LEFT_FRACTION = 10;
/// Sources are toggled this far inside the map: "Czyść" keeps sources on the
/// map's edge cells, so one there would outlast the clearing between runs.
constexpr int INNER_MARGIN = 5;
/// How alike two pictures of one state must be: each channel within `levels`,
/// except in at most `pixels` pixels.
struct Likeness {
    int levels;
    long pixels;
};
constexpr Likeness IDENTICAL{0, 0};
/// The 3-D view of one state, drawn after different frames, differs by one
/// colour level on wall sides: their olive (0.3, 0.3, 0.1) lies halfway
/// between two levels, and the software rasteriser rounds it either way (2 to
/// 334 pixels seen, the field and the settings being the same). A wall or mark
/// box more or less changes 150 to 300 pixels by tens of levels.
constexpr Likeness VIEW_3D_ALIKE{1, 10};
const int PARK_X = table.point("PARK").x, PARK_Y = table.point("PARK").y;  ///< clear of every picture taken
constexpr int WHITE_MIN = 247;                      ///< each channel at least this is white
constexpr int BLACK_MAX = 40;                       ///< each channel at most this is black text

/// One pointer event at a window point: a move, or a button going down or up.
struct Input {
    enum Kind { MOVE, PRESS, RELEASE } kind;
    int x = 0, y = 0;     ///< window pixels, for a move
    unsigned button = 0;  ///< 1 left, 3 right, for a press or release
};
using Inputs = std::vector<Input>;


/// The other X client: a small window of its own, far from the program's, that
/// must get a click after every burst, and a reader of screen pixels.
class Bystander {
public:
    Bystander() {
        display = XOpenDisplay(nullptr);
        if (!display) throw std::runtime_error("cannot open the X display (is DISPLAY set?)");
        const int screen = DefaultScreen(display);
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;  // no window manager moves or decorates it
        attributes.background_pixel = WhitePixel(display, screen);
        attributes.event_mask = ButtonPressMask | ExposureMask;
        x = DisplayWidth(display, screen) - SIZE - MARGIN;
        y = DisplayHeight(display, screen) - SIZE - MARGIN;
        window = XCreateWindow(display, DefaultRootWindow(display), x, y, SIZE, SIZE, 0, CopyFromParent, InputOutput,
                               CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
        XMapRaised(display, window);
        XSync(display, False);
    }
    ~Bystander() { XCloseDisplay(display); }
    Bystander(const Bystander&) = delete;
    Bystander& operator=(const Bystander&) = delete;

    /// The middle of the window, on the screen.
    int centreX() const { return x + SIZE / 2; }
    int centreY() const { return y + SIZE / 2; }

    /// Forgets clicks seen so far.
    void drain() {
        XSync(display, False);
        XEvent event;
        while (XCheckTypedWindowEvent(display, window, ButtonPress, &event)) {
        }
    }

    /// Waits up to `ms` for a click on the window; true if one came.
    bool clicked(int ms) {
        const auto start = Clock::now();
        for (;;) {
            XSync(display, False);
            XEvent event;
            if (XCheckTypedWindowEvent(display, window, ButtonPress, &event)) return true;
            if (msSince(start) >= ms) return false;
            sleepMs(LOOK_POLL_MS);
        }
    }

    /// Lays a window of its own over the screen rectangle given, then takes it
    /// away: what was under it gets an expose, as when a dialog closes over it.
    void cover(int left, int top, int width, int height) {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = LID_COLOUR;
        const Window lid = XCreateWindow(display, DefaultRootWindow(display), left, top, static_cast<unsigned>(width),
                                         static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                         CWOverrideRedirect | CWBackPixel, &attributes);
        XMapRaised(display, lid);
        XSync(display, False);
        XDestroyWindow(display, lid);
        XSync(display, False);
    }

    /// The pixels of `area` of the screen, as the server holds them, each
    /// 0xRRGGBB (read by the shared screen probe).
    std::vector<std::uint32_t> pixels(int left, int top, int width, int height) {
        const probe::Picture picture = probe::Picture::grab(display, {left, top, width, height});
        std::vector<std::uint32_t> out;
        out.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                const probe::Rgb c = picture.at(column, row);
                out.push_back(static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b));
            }
        }
        return out;
    }

private:
    static constexpr int SIZE = 24;
    static constexpr int MARGIN = 8;
    Display* display = nullptr;
    Window window = None;
    int x = 0, y = 0;
};

/// Options of the run.
struct Options {
    std::string program;
    std::string logDir = PLIMO_DEFAULT_LOG_DIR;  ///< in the build tree, wherever it is started from
    int drags = DEFAULT_DRAGS;
    int clicks = DEFAULT_CLICKS;
    int rounds = DEFAULT_ROUNDS;
    std::uint64_t seed = DEFAULT_SEED;
    int answerMs = DEFAULT_ANSWER_MS;
    bool onlyFlood = false;  ///< just time one editor flood (for measuring), no other burst
    int viewClicks = DEFAULT_VIEW_CLICKS;
    int viewClicksAnswerMs = DEFAULT_VIEW_CLICKS_ANSWER_MS;
    bool onlyViewClicks = false;  ///< just the paused view-type clicks, no other burst
    long spreadMs = 0;       ///< fast input spread over this long; 0 sends it at once
};

/// The test: one program, one driver, one bystander.
class Stress {
public:
    explicit Stress(const Options& options_)
        : options(options_), program(options_.program, options_.logDir), rng(options_.seed) {}

    void run();
    /// Writes what the main window shows to `path` (a PPM picture).
    void saveWindow(const std::string& path);

private:
    // Program and window.
    void startProgram();
    bool alive() { return program.running(); }
    void roundTrip(int timeoutMs, const char* what);
    void moveIn(int x, int y) { driver.moveTo(where.x + x, where.y + y); }
    void perform(const Input& input);
    void sendFast(const Inputs& inputs);
    void sendSlowly(const Inputs& inputs);
    void clickSlowly(int x, int y, unsigned button = 1);

    // Looks at the screen.
    std::vector<std::uint32_t> look(const Area& area) {
        return bystander.pixels(where.x + area.x, where.y + area.y, area.width, area.height);
    }
    int countPixels(const Area& area, const std::function<bool(int, int, int)>& test);
    bool tabShown(const PageMark& mark) {
        return countPixels(mark.area, [](int r, int g, int b) {
                   return r >= WHITE_MIN && g >= WHITE_MIN && b >= WHITE_MIN;
               }) > mark.whiteMin;
    }
    bool enabled(const Area& label) {
        return countPixels(label, [](int r, int g, int b) { return r <= BLACK_MAX && g <= BLACK_MAX && b <= BLACK_MAX; }) > 0;
    }
    /// The run buttons agree that the simulation is paused (they follow at their next update).
    bool paused() { return enabled(START_LABEL) && !enabled(PAUZA_LABEL); }
    bool running() { return !enabled(START_LABEL) && enabled(PAUZA_LABEL); }
    bool waitFor(int ms, const std::function<bool()>& condition);

    // The checks after a burst.
    void checkNoGrab(const std::string& burst);
    void checkAnswers(const std::string& burst, int tabX, const PageMark& mark, int backX, const PageMark& backMark);
    void checkSame(const std::string& burst, const Area& area, const std::vector<std::uint32_t>& slow,
                   Likeness alike = IDENTICAL);

    // The bursts.
    void showTab(int tabX, const PageMark& mark);
    void pauseSimulation();
    void runButtonBursts();
    Inputs editorFlood();
    void editorFloods();
    Inputs viewDrags(int count, unsigned button);
    void viewFlood(const std::string& burst, const Inputs& drags);
    static Inputs reversed(const Inputs& drags);
    void viewFloods();
    void pausedViewClicks();
    void floodTiming();

    Options options;
    Program program;
    XDriver driver;
    Bystander bystander;
    Rng rng;
    Window mainWindow = None;
    Rect where;
};

void Stress::startProgram() {
    const Launched launched = launchAndFindWindow(program, driver, STARTUP_TIMEOUT_MS);
    mainWindow = launched.window;
    if (launched.ended) throw std::runtime_error("the program ended before its window showed: " + program.describeEnd());
    if (mainWindow == None) throw std::runtime_error("no main window");
    if (!driver.geometry(mainWindow, where)) throw std::runtime_error("the main window went away");
    roundTrip(STARTUP_TIMEOUT_MS, "the first frames");
    waitFor(STARTUP_TIMEOUT_MS, [&] { return tabShown(KONTROLA_MARK); });
}

// A ping through the program's event loop: everything sent before it has been handled.
void Stress::roundTrip(int timeoutMs, const char* what) {
    driver.sync();
    if (!driver.ping(mainWindow, timeoutMs, [&] { return alive(); })) {
        if (!alive()) throw CheckFailed(std::string("the program ended during ") + what + ": " + program.describeEnd());
        throw CheckFailed(std::string("no answer within ") + std::to_string(timeoutMs) + " ms after " + what);
    }
}

void Stress::perform(const Input& input) {
    if (input.kind == Input::MOVE) moveIn(input.x, input.y);
    else driver.button(input.button, input.kind == Input::PRESS);
}

// As fast as the server takes them, flushed in small batches; with a spread
// set, the batches go out evenly over that time, as a quick hand sends them.
void Stress::sendFast(const Inputs& inputs) {
    const auto start = Clock::now();
    long sent = 0;
    for (const Input& input : inputs) {
        perform(input);
        if (++sent % FLUSH_EVERY == 0) {
            driver.sync();
            const long due = options.spreadMs * sent / static_cast<long>(inputs.size());
            if (msSince(start) < due) sleepMs(static_cast<int>(due - msSince(start)));
        }
    }
    driver.sync();
}

// One event, then wait until the program has handled it: a hand that never
// outruns the program.
void Stress::sendSlowly(const Inputs& inputs) {
    for (const Input& input : inputs) {
        perform(input);
        roundTrip(SLOW_TIMEOUT_MS, "slow input");
    }
}

void Stress::clickSlowly(int x, int y, unsigned button) {
    sendSlowly({{Input::MOVE, x, y, 0}, {Input::PRESS, 0, 0, button}, {Input::RELEASE, 0, 0, button}});
}

int Stress::countPixels(const Area& area, const std::function<bool(int, int, int)>& test) {
    int count = 0;
    for (std::uint32_t pixel : look(area))
        if (test(static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
                 static_cast<int>(pixel & 0xFF)))
            ++count;
    return count;
}

bool Stress::waitFor(int ms, const std::function<bool()>& condition) {
    const auto start = Clock::now();
    for (;;) {
        if (condition()) return true;
        if (msSince(start) >= ms) return false;
        sleepMs(LOOK_POLL_MS);
    }
}

// Another client's window must get a click: the program holds no grab.
void Stress::checkNoGrab(const std::string& burst) {
    bystander.drain();
    driver.moveTo(bystander.centreX(), bystander.centreY());
    driver.button(1, true);
    driver.button(1, false);
    driver.sync();
    if (!bystander.clicked(options.answerMs))
        throw CheckFailed(burst + ": another program's window got no click: the pointer is still grabbed");
}

// Right after a burst the program must show another tab within the answer
// time: it has worked the burst off. Then back to the tab the burst used.
void Stress::checkAnswers(const std::string& burst, int tabX, const PageMark& mark, int backX, const PageMark& backMark) {
    moveIn(tabX, TAB_Y);
    driver.button(1, true);
    driver.button(1, false);
    driver.sync();
    const auto start = Clock::now();
    if (!waitFor(options.answerMs, [&] { return tabShown(mark); }))
        throw CheckFailed(burst + ": a click on a tab was not answered within " + std::to_string(options.answerMs) +
                          " ms");
    std::printf("  %s: a click answered after %ld ms\n", burst.c_str(), msSince(start));
    roundTrip(SLOW_TIMEOUT_MS, burst.c_str());
    showTab(backX, backMark);
}

// A picture as PPM, for looking at after a failure.
void writePicture(const std::string& path, const std::vector<std::uint32_t>& pixels, int width, int height) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return;
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    for (std::uint32_t pixel : pixels) {
        const unsigned char rgb[] = {static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
                                     static_cast<unsigned char>(pixel)};
        std::fwrite(rgb, 1, sizeof rgb, file);
    }
    std::fclose(file);
}

// The largest difference of the three colour channels of two pixels, in levels.
int channelDistance(std::uint32_t a, std::uint32_t b) {
    int largest = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int d = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
        if (d > largest) largest = d;
    }
    return largest;
}

// What `area` shows now must be like what the slow run left there (`slow`).
void Stress::checkSame(const std::string& burst, const Area& area, const std::vector<std::uint32_t>& slow,
                       Likeness alike) {
    const std::vector<std::uint32_t> fast = look(area);
    long differing = 0, rounded = 0;
    for (size_t i = 0; i < fast.size(); ++i) {
        const int distance = channelDistance(fast[i], slow[i]);
        differing += distance > alike.levels;
        rounded += distance > 0 && distance <= alike.levels;
    }
    if (alike.levels > 0)
        std::printf("  %s: %ld pixels differ, %ld more by up to %d colour level(s)\n", burst.c_str(), differing,
                    rounded, alike.levels);
    if (differing <= alike.pixels) return;
    writePicture(options.logDir + "/slow.ppm", slow, area.width, area.height);
    writePicture(options.logDir + "/fast.ppm", fast, area.width, area.height);
    throw CheckFailed(burst + ": " + std::to_string(differing) + " pixels of " + std::to_string(area.width) + "x" +
                      std::to_string(area.height) + "+" + std::to_string(area.x) + "+" + std::to_string(area.y) +
                      " differ by more than " + std::to_string(alike.levels) +
                      " colour level(s) from what the same input sent slowly left");
}

void Stress::showTab(int tabX, const PageMark& mark) {
    clickSlowly(tabX, TAB_Y);
    if (!waitFor(STATE_TIMEOUT_MS, [&] { return tabShown(mark); })) throw CheckFailed("a tab's page did not show");
}

// Pause if the simulation runs ("Start." greyed), so pictures hold still.
void Stress::pauseSimulation() {
    showTab(TAB_KONTROLA_X, KONTROLA_MARK);
    if (!waitFor(STATE_TIMEOUT_MS, [&] { return paused() || running(); }))
        throw CheckFailed("the run buttons do not settle");
    if (running()) clickSlowly(BUTTON_X, BUTTON_PAUZA_Y);
    if (!waitFor(STATE_TIMEOUT_MS, [&] { return paused(); })) throw CheckFailed("the simulation did not pause");
}

// Double-clicks on the run buttons, 20 to 80 ms apart; every other pair of
// rounds with the program stopped until the burst is over, as on a busy machine.
void Stress::runButtonBursts() {
    const int buttonsY[][2] = {{BUTTON_PAUZA_Y, BUTTON_PAUZA_Y},
                               {BUTTON_START_Y, BUTTON_START_Y},
                               {BUTTON_PAUZA_Y, BUTTON_START_Y},
                               {BUTTON_START_Y, BUTTON_PAUZA_Y}};
    const char* names[] = {"Pauza, Pauza", "Start, Start", "Pauza, Start", "Start, Pauza"};
    for (int round = 0; round < options.rounds; ++round) {
        const int pattern = round % 4;
        const bool stopped = (round / 2) % 2 == 0;
        const int gap = rng.between(GAP_MIN_MS, GAP_MAX_MS);
        if (stopped) program.signal(SIGSTOP);
        for (int k = 0; k < 2; ++k) {
            moveIn(BUTTON_X, buttonsY[pattern][k]);
            driver.button(1, true);
            driver.sync();
            sleepMs(CLICK_HOLD_MS);
            driver.button(1, false);
            driver.sync();
            if (k == 0) sleepMs(gap);
        }
        if (stopped) program.signal(SIGCONT);
        const std::string burst = std::string("double-click ") + names[pattern] + " " + std::to_string(gap) + " ms" +
                                  (stopped ? " (program stopped)" : "");
        std::printf("- %s\n", burst.c_str());
        roundTrip(SLOW_TIMEOUT_MS, burst.c_str());
        checkNoGrab(burst);
        checkAnswers(burst, TAB_WIDOK_X, WIDOK_MARK, TAB_KONTROLA_X, KONTROLA_MARK);
    }
}

// Wall drags (some leaving the map, some with a right click on the way) and
// right clicks in random order, ending with a drag still held: its marks and
// preview line stay on screen.
Inputs Stress::editorFlood() {
    Inputs inputs;
    auto point = [&](int margin) {
        return std::pair<int, int>(EDITOR_MAP.x + rng.between(-margin, EDITOR_MAP.width + margin),
                                   EDITOR_MAP.y + rng.between(-margin, EDITOR_MAP.height + margin));
    };
    auto inside = [&](int x, int y) {
        return x >= EDITOR_MAP.x + INNER_MARGIN && x < EDITOR_MAP.x + EDITOR_MAP.width - INNER_MARGIN &&
               y >= EDITOR_MAP.y + INNER_MARGIN && y < EDITOR_MAP.y + EDITOR_MAP.height - INNER_MARGIN;
    };
    auto drag = [&](bool release) {
        auto [x0, y0] = point(-EDGE_INSET);
        auto [x1, y1] = point(rng.chance(LEAVE_PERCENT) ? BEYOND_MAP : -EDGE_INSET);
        inputs.push_back({Input::MOVE, x0, y0, 0});
        inputs.push_back({Input::PRESS, 0, 0, 1});
        const int steps = rng.between(MIN_DRAG_MOVES, MAX_WALL_MOVES);
        for (int k = 1; k <= steps; ++k) {
            const int x = x0 + (x1 - x0) * k / steps + rng.between(-WOBBLE, WOBBLE);
            const int y = y0 + (y1 - y0) * k / steps + rng.between(-WOBBLE, WOBBLE);
            inputs.push_back({Input::MOVE, x, y, 0});
            if (k == 1 && inside(x, y) && rng.chance(RIGHT_CLICK_IN_DRAG_PERCENT)) {
                inputs.push_back({Input::PRESS, 0, 0, 3});
                inputs.push_back({Input::RELEASE, 0, 0, 3});
            }
        }
        if (release) inputs.push_back({Input::RELEASE, 0, 0, 1});
    };
    int drags = options.drags, clicks = options.clicks;
    while (drags + clicks > 0) {
        if (drags > 0 && (clicks == 0 || rng.chance(DRAG_PERCENT))) {
            drag(true);
            --drags;
        } else {
            auto [x, y] = point(-INNER_MARGIN);
            inputs.push_back({Input::MOVE, x, y, 0});
            inputs.push_back({Input::PRESS, 0, 0, 3});
            inputs.push_back({Input::RELEASE, 0, 0, 3});
            --clicks;
        }
    }
    drag(false);
    // The cursor would stand in the pictures: the held line ends right of the map.
    inputs.push_back({Input::MOVE, PARK_X, PARK_Y, 0});
    return inputs;
}

// The same flood slowly, then fast from the same cleared map: the map and the
// 3-D view (marks stand as walls there) must come out the same.
void Stress::editorFloods() {
    pauseSimulation();
    showTab(TAB_KONFIGURACJA_X, KONFIGURACJA_MARK);
    const Inputs flood = editorFlood();
    clickSlowly(BUTTON_CZYSC_X, BUTTON_CZYSC_Y);
    sendSlowly(flood);
    const auto slowMap = look(EDITOR_MAP);
    const auto slowView = look(SIM_VIEW);
    sendSlowly({{Input::RELEASE, 0, 0, 1}});
    clickSlowly(BUTTON_CZYSC_X, BUTTON_CZYSC_Y);

    const std::string burst = "editor flood of " + std::to_string(options.drags) + " wall drags and " +
                              std::to_string(options.clicks) + " right clicks";
    std::printf("- %s (%zu events)\n", burst.c_str(), flood.size());
    const auto sent = Clock::now();
    sendFast(flood);
    const long sending = msSince(sent);
    const auto last = Clock::now();
    roundTrip(options.answerMs, burst.c_str());
    std::printf("  sent in %ld ms, worked off %ld ms after the last event\n", sending, msSince(last));
    checkSame(burst + ", editor map", EDITOR_MAP, slowMap);
    checkSame(burst + ", simulation view", SIM_VIEW, slowView, VIEW_3D_ALIKE);
    sendSlowly({{Input::RELEASE, 0, 0, 1}});
    checkNoGrab(burst);
    checkAnswers(burst, TAB_KONTROLA_X, KONTROLA_MARK, TAB_KONFIGURACJA_X, KONFIGURACJA_MARK);
}

// Drags with `button` inside the simulation view, a few moves each.
Inputs Stress::viewDrags(int count, unsigned button) {
    Inputs inputs;
    auto x = [&] { return SIM_VIEW.x + rng.between(VIEW_INSET, SIM_VIEW.width - VIEW_INSET); };
    auto y = [&] { return SIM_VIEW.y + rng.between(VIEW_INSET, SIM_VIEW.height - VIEW_INSET); };
    for (int i = 0; i < count; ++i) {
        inputs.push_back({Input::MOVE, x(), y(), 0});
        inputs.push_back({Input::PRESS, 0, 0, button});
        const int steps = rng.between(MIN_DRAG_MOVES, MAX_VIEW_MOVES);
        for (int k = 0; k < steps; ++k) inputs.push_back({Input::MOVE, x(), y(), 0});
        inputs.push_back({Input::RELEASE, 0, 0, button});
    }
    return inputs;
}

// Each drag run backwards, last drag first: undoes what the drags added.
Inputs Stress::reversed(const Inputs& drags) {
    Inputs out;
    size_t end = drags.size();
    while (end > 0) {
        size_t begin = end - 1;
        while (drags[begin].kind != Input::PRESS) --begin;
        --begin;  // the move that brought the pointer to the press
        std::vector<Input> moves;
        for (size_t i = begin; i < end; ++i)
            if (drags[i].kind == Input::MOVE) moves.push_back(drags[i]);
        const unsigned button = drags[begin + 1].button;
        out.push_back(moves.back());
        out.push_back({Input::PRESS, 0, 0, button});
        for (size_t i = moves.size() - 1; i-- > 0;) out.push_back(moves[i]);
        out.push_back({Input::RELEASE, 0, 0, button});
        end = begin;
    }
    return out;
}

// One fast flood on the simulation view: timed, then the grab and the answer checked.
void Stress::viewFlood(const std::string& burst, const Inputs& drags) {
    std::printf("- %s (%zu events)\n", burst.c_str(), drags.size());
    const auto sent = Clock::now();
    sendFast(drags);
    const long sending = msSince(sent);
    const auto last = Clock::now();
    roundTrip(options.answerMs, burst.c_str());
    std::printf("  sent in %ld ms, worked off %ld ms after the last event\n", sending, msSince(last));
    checkNoGrab(burst);
    checkAnswers(burst, TAB_KONTROLA_X, KONTROLA_MARK, TAB_WIDOK_X, WIDOK_MARK);
}

// Rotate drags on the 3-D view, fast, then undone slowly: the view and the
// dials must be back where they were (rotation adds whole pixels, whatever
// the grouping of the moves). Zoom drags on the 3-D view and the 2-D lines
// view are floods for the grab and the answer only: the toolkit merges moves
// that wait together, and a float zoom that is rounded, or stopped at 0, per
// move then ends differently after merged moves, in the program as it was too.
void Stress::viewFloods() {
    pauseSimulation();
    showTab(TAB_WIDOK_X, WIDOK_MARK);
    clickSlowly(RADIO_X, RADIO_MODEL3D_Y);
    sendSlowly({{Input::MOVE, SIM_VIEW.x + SIM_VIEW.width / 2, SIM_VIEW.y + SIM_VIEW.height / 2, 0},
                {Input::MOVE, PARK_X, PARK_Y, 0}});
    const auto beforeView = look(SIM_VIEW);
    const auto beforeDials = look(DIALS);
    const Inputs rotations = viewDrags(options.drags, 1);
    const std::string burst = "3-D view flood of " + std::to_string(options.drags) + " rotate drags";
    viewFlood(burst, rotations);
    sendSlowly(reversed(rotations));
    sendSlowly({{Input::MOVE, PARK_X, PARK_Y, 0}});
    checkSame(burst + " undone slowly, view", SIM_VIEW, beforeView, VIEW_3D_ALIKE);
    checkSame(burst + " undone slowly, dials", DIALS, beforeDials);

    viewFlood("3-D view flood of " + std::to_string(options.drags) + " zoom drags", viewDrags(options.drags, 3));
    clickSlowly(RADIO_X, RADIO_LINIE2D_Y);
    viewFlood("2-D lines view flood of " + std::to_string(options.drags) + " zoom drags", viewDrags(options.drags, 3));
    clickSlowly(RADIO_X, RADIO_MODEL3D_Y);
}

// Quick clicks alternating between "Model 3D" and "Linie 3D" while paused.
// Each click changes what the view shows, so the program could draw a frame
// for every one of them, deaf meanwhile; it must work them off within the set
// time, and the view must then show the state they left: drawn again at once
// (another window laid over it and taken away), it stays the same. A frame
// left out at the end would show the other style, tens of thousands of
// pixels apart. (Which button ends marked is not compared: on a slow machine
// the toolkit's pointer grab for one click can take the next press away.)
void Stress::pausedViewClicks() {
    pauseSimulation();
    showTab(TAB_WIDOK_X, WIDOK_MARK);
    clickSlowly(RADIO_X, RADIO_MODEL3D_Y);
    sendSlowly({{Input::MOVE, PARK_X, PARK_Y, 0}});

    Inputs clicks;
    for (int left = options.viewClicks; left > 0; --left) {
        clicks.push_back({Input::MOVE, RADIO_X, left % 2 == 1 ? RADIO_LINIE3D_Y : RADIO_MODEL3D_Y, 0});
        clicks.push_back({Input::PRESS, 0, 0, 1});
        clicks.push_back({Input::RELEASE, 0, 0, 1});
    }
    clicks.push_back({Input::MOVE, PARK_X, PARK_Y, 0});
    const std::string burst =
        std::to_string(options.viewClicks) + " clicks on \"Model 3D\" and \"Linie 3D\" while paused";
    std::printf("- %s (%zu events)\n", burst.c_str(), clicks.size());
    const auto sent = Clock::now();
    sendFast(clicks);
    const long sending = msSince(sent);
    const auto last = Clock::now();
    roundTrip(options.viewClicksAnswerMs, burst.c_str());
    std::printf("  sent in %ld ms, worked off %ld ms after the last event\n", sending, msSince(last));

    // The frame put off while the clicks waited is drawn once the queue is
    // empty, after the answer to the ping: a second ping mostly goes behind
    // it, and the view must then hold still.
    roundTrip(options.viewClicksAnswerMs, burst.c_str());
    std::vector<std::uint32_t> shown = look(SIM_VIEW);
    auto stillSince = Clock::now();
    const bool still = waitFor(STATE_TIMEOUT_MS, [&] {
        auto now = look(SIM_VIEW);
        if (now == shown) return msSince(stillSince) >= STILL_MS;
        shown = std::move(now);
        stillSince = Clock::now();
        return false;
    });
    if (!still) throw CheckFailed(burst + ": the view did not hold still");
    bystander.cover(where.x + SIM_VIEW.x, where.y + SIM_VIEW.y, SIM_VIEW.width, SIM_VIEW.height);
    roundTrip(SLOW_TIMEOUT_MS, "the view uncovered");
    // The toolkit repaints when idle, after the round trip: wait until the lid's colour has gone.
    std::vector<std::uint32_t> redrawn;
    const bool repainted = waitFor(STATE_TIMEOUT_MS, [&] {
        redrawn = look(SIM_VIEW);
        long lid = 0;
        for (std::uint32_t pixel : redrawn) lid += (pixel & 0xFFFFFF) == LID_COLOUR;
        return lid * LID_LEFT_FRACTION < static_cast<long>(redrawn.size());
    });
    if (!repainted) throw CheckFailed(burst + ": the view was not drawn again after another window left it");
    long differing = 0;
    for (size_t i = 0; i < shown.size(); ++i) differing += shown[i] != redrawn[i];
    std::printf("  drawn again, the view changed in %ld pixels\n", differing);
    if (differing > STYLE_HISTORY_NOISE) {
        writePicture(options.logDir + "/shown.ppm", shown, SIM_VIEW.width, SIM_VIEW.height);
        writePicture(options.logDir + "/redrawn.ppm", redrawn, SIM_VIEW.width, SIM_VIEW.height);
        throw CheckFailed(burst + ": the view showed an older state than the one drawn again (" +
                          std::to_string(differing) + " pixels differ)");
    }
    checkNoGrab(burst);
    checkAnswers(burst, TAB_KONTROLA_X, KONTROLA_MARK, TAB_WIDOK_X, WIDOK_MARK);
    clickSlowly(RADIO_X, RADIO_MODEL3D_Y);
}

// Only the fast flood on the editor map, running or not, for measuring how
// long the program takes to work it off.
void Stress::floodTiming() {
    showTab(TAB_KONFIGURACJA_X, KONFIGURACJA_MARK);
    const Inputs flood = editorFlood();
    std::printf("- editor flood of %d wall drags and %d right clicks (%zu events)\n", options.drags, options.clicks,
                flood.size());
    const auto sent = Clock::now();
    sendFast(flood);
    const long sending = msSince(sent);
    const auto last = Clock::now();
    roundTrip(10 * SLOW_TIMEOUT_MS, "the flood");
    std::printf("  sent in %ld ms, worked off %ld ms after the last event\n", sending, msSince(last));
    sendSlowly({{Input::RELEASE, 0, 0, 1}});
}

void Stress::run() {
    startProgram();
    const auto start = Clock::now();
    if (options.onlyFlood) {
        floodTiming();
    } else if (options.onlyViewClicks) {
        pausedViewClicks();
    } else {
        checkNoGrab("start-up");
        runButtonBursts();
        editorFloods();
        viewFloods();
        if (options.viewClicks > 0) pausedViewClicks();
    }
    std::printf("every check held, %ld s\n", msSince(start) / 1000);
    driver.closeTopLevels();
    if (!program.waitForEnd(SLOW_TIMEOUT_MS)) throw CheckFailed("the program did not end when asked to close");
    if (!program.exitedCleanly()) throw CheckFailed("the program ended with " + program.describeEnd());
    const std::string report = sanitizerReport(program.readLog());
    if (!report.empty()) throw CheckFailed("sanitizer: " + report);
}

void Stress::saveWindow(const std::string& path) {
    if (mainWindow != None)
        writePicture(path, bystander.pixels(where.x, where.y, where.width, where.height), where.width, where.height);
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
        else if (arg == "--drags") options.drags = std::stoi(value());
        else if (arg == "--clicks") options.clicks = std::stoi(value());
        else if (arg == "--rounds") options.rounds = std::stoi(value());
        else if (arg == "--seed") options.seed = std::stoull(value());
        else if (arg == "--answer-ms") options.answerMs = std::stoi(value());
        else if (arg == "--log-dir") options.logDir = value();
        else if (arg == "--only-flood") options.onlyFlood = true;
        else if (arg == "--spread-ms") options.spreadMs = std::stol(value());
        else if (arg == "--view-clicks") options.viewClicks = std::stoi(value());
        else if (arg == "--view-clicks-answer-ms") options.viewClicksAnswerMs = std::stoi(value());
        else if (arg == "--only-view-clicks") options.onlyViewClicks = true;
        else throw std::invalid_argument("unknown option " + arg);
    }
    if (options.program.empty()) throw std::invalid_argument("--program PATH is required");
    if (options.drags < 1 || options.clicks < 0 || options.rounds < 0 || options.answerMs < 1 ||
        options.viewClicks < 0 || options.viewClicksAnswerMs < 1)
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
        std::fprintf(stderr, "plimo_stress: %s\nusage: plimo_stress --program PATH [--drags N] [--clicks N] "
                             "[--rounds N] [--seed S] [--answer-ms MS] [--log-dir DIR] [--only-flood] [--spread-ms MS] "
                             "[--view-clicks N] [--view-clicks-answer-ms MS] [--only-view-clicks]\n",
                     error.what());
        return 2;
    }
    try {
        Stress stress(options);
        try {
            stress.run();
        } catch (const CheckFailed& failure) {
            const std::string picture = options.logDir + "/failure.ppm";
            stress.saveWindow(picture);
            std::printf("FAIL: %s\n(the window as it was: %s)\n", failure.what(), picture.c_str());
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "plimo_stress: %s\n", error.what());
        return 2;
    }
    return 0;
}
