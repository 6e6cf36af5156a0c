// lesson_probe: the lesson test's eyes and hand on the flat view ("Prosty 2D"),
// and its replay of a demo on the field library (tests/e2e/lesson.sh).
//
//   lesson_probe canvas WINDOW         the simulation canvas of the main window: WxH+X+Y
//   lesson_probe colour SOURCE CANVAS I,J...
//                                      the colour each cell shows, as srgb(R,G,B)
//   lesson_probe react WINDOW CANVAS LEVEL SECONDS REACTION CUESHOT I,J...
//                                      watches the canvas until one of the cells shows
//                                      more than LEVEL of activity (at most SECONDS),
//                                      saves that look at the canvas as CUESHOT, and
//                                      presses Alt+P REACTION seconds after it
//   lesson_probe check SOURCE CANVAS EXPECTATION...
//                                      each measure of the picture against its bound
//                                      (a word "expect" before each is skipped)
//   lesson_probe replay CANVAS PLAN... a demo replayed on the field library (below)
//
// SOURCE is a PNG file (or window:ID), CANVAS the canvas's region of it, as
// `canvas` prints it. An EXPECTATION is a measure, its arguments, the value it
// bounds and the bound, as flat::Expectation reads it, e.g.
// `nodes 27,35 43,35 same 7 18 3 67 0.866 ratio >= 1.6`.
//
// A replay's PLAN is a list of these, in any order (walls and sources in the
// order the hand made them):
//   map WxH                  the editor map's size (default 140x140)
//   wall X0 Y0 X1 Y1         a wall dragged from the press to the last motion, map pixels
//   source X Y               a right click, map pixels
//   cue LEVEL I,J[/I,J...]   the guide's cue, as for react
//   expect EXPECTATION       what the class must see
//   steps N                  how far to run (default 1200)
//   shot FILE REGION         the paused picture, and the canvas's region of it
//   cueshot FILE REGION      the look at which the cue was seen
//   still FILE REGION        the paused screen before "Start.": how far it is from the
//                            set-up at rest (prints still=LEVELS and nothing else)
//   trace PHASE              every step of start phase PHASE (0 ... 44): its values
//   draw FILE STEP           with trace: the canvas at that step, as the flat view draws it
// Without shots it prints, over every start phase, where the cue falls and the
// readable window; with them, the start phase and step each shot shows, with
// the cue and the window of that phase.
//
// Exit code 0; 1 when react saw no cue in time or a check failed; 2 on a usage
// or X error (with a message).
#include "FlatView.h"
#include "LessonField.h"
#include "XDriver.h"

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;
constexpr int DEFAULT_STEPS = 1200;
/// Steps after the cue in which a person reacting in half a second at 60 steps
/// per second pauses, with the latencies of eye, hand and program either way.
constexpr int CAUGHT_FIRST = 25, CAUGHT_LAST = 45;
constexpr double DEGREES_PER_RADIAN = 57.29577951308232, FULL_TURN_DEGREES = 360.0;

using Clock = std::chrono::steady_clock;
/// Pause between two looks at the screen while watching.
constexpr std::chrono::milliseconds WATCH_INTERVAL{5};

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

std::vector<flat::Cell> cellsOf(const std::vector<std::string>& args, size_t from) {
    std::vector<flat::Cell> cells;
    for (size_t k = from; k < args.size(); ++k) cells.push_back(flat::parseCell(args[k]));
    return cells;
}

// The box of picture pixels around the squares where `cells` show, with a margin.
probe::Region boxAround(const flat::View& view, const std::vector<flat::Cell>& cells) {
    const int margin = 2 + view.canvas().height / 60;  // a little more than a cell
    int left = view.canvas().width, top = view.canvas().height, right = 0, bottom = 0;
    for (const flat::Cell& c : cells) {
        int x = 0, y = 0;
        view.pixelShowing(c, x, y);
        left = std::min(left, x - margin);
        right = std::max(right, x + margin);
        top = std::min(top, y - margin);
        bottom = std::max(bottom, y + margin);
    }
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, view.canvas().width - 1);
    bottom = std::min(bottom, view.canvas().height - 1);
    return {left, top, right - left + 1, bottom - top + 1};
}

// react WINDOW CANVAS LEVEL SECONDS REACTION CUESHOT I,J...: a person watching
// the screen for the cue, who presses Alt+P a reaction time after seeing it.
// Each look reads only the cue cells' part of the screen, so the looks come
// every few milliseconds even on a full-screen canvas; the whole canvas is
// read once, right after the cue is seen, for the replay to find its step.
int react(const std::vector<std::string>& args) {
    const Window window = probe::parseWindow(args[1]);
    const probe::Region canvas = probe::parseRegion(args[2]);
    const double level = flat::parseNumber(args[3]), seconds = flat::parseNumber(args[4]);
    const double reaction = flat::parseNumber(args[5]);
    const std::string cueShot = args[6];
    const std::vector<flat::Cell> cells = cellsOf(args, 7);
    if (cells.empty()) throw std::invalid_argument("react: want the cue's cells");

    XDriver hand;
    hand.focus(window);
    hand.sync();
    Display* d = probe::display();
    const flat::View whole({0, 0, canvas.width, canvas.height});
    const probe::Region box = boxAround(whole, cells);
    const flat::View part({-box.x, -box.y, canvas.width, canvas.height});
    const Clock::time_point begin = Clock::now();
    Clock::time_point seen;
    for (;;) {
        const probe::Region at = probe::windowArea(d, window);
        seen = Clock::now();
        const probe::Picture look = probe::Picture::grab(d, {at.x + canvas.x + box.x, at.y + canvas.y + box.y, box.width, box.height});
        const std::vector<double> a = flat::cellActivity(flat::Reading(look, part), cells);
        if (*std::max_element(a.begin(), a.end()) > level) break;
        if (secondsSince(begin) > seconds) {
            std::fprintf(stderr, "lesson_probe: no wave at the watched cells within %g s\n", seconds);
            return EXIT_FAILED;
        }
        std::this_thread::sleep_for(WATCH_INTERVAL);
    }
    const probe::Region at = probe::windowArea(d, window);
    probe::Picture::grab(d, {at.x + canvas.x, at.y + canvas.y, canvas.width, canvas.height}).save(cueShot);
    std::this_thread::sleep_until(seen + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(reaction)));
    const double pressed = secondsSince(seen);
    hand.key(XK_Alt_L, true);
    hand.key(XK_p, true);
    hand.key(XK_p, false);
    hand.key(XK_Alt_L, false);
    hand.sync();
    std::printf("watched=%.3f reaction=%.3f\n", std::chrono::duration<double>(seen - begin).count(), pressed);
    return 0;
}

// check SOURCE CANVAS EXPECTATION...: one line per measure; fails if one misses its bound.
int check(const std::vector<std::string>& args) {
    const probe::Picture picture = probe::pictureOf(args[1]);
    const flat::Reading reading(picture, flat::View(probe::parseRegion(args[2])));
    bool all = true;
    for (size_t at = 3; at < args.size();) {
        if (args[at] == "expect") ++at;  // the word a replay's plan puts before each
        const flat::Expectation e = flat::Expectation::parse(args, at);
        const flat::Contrast c = e.measure(reading);
        const bool ok = e.holds(c);
        all = all && ok;
        std::printf("%s: %.2f (%.1f %.1f)%s\n", e.text().c_str(), e.valueOf(c), c.first, c.second, ok ? "" : "  MISSED");
    }
    return all ? 0 : EXIT_FAILED;
}

/// A screenshot given to a replay, and the reading of its canvas.
struct Shot {
    std::unique_ptr<probe::Picture> picture;  // the reading points to it: it must not move
    std::unique_ptr<flat::Reading> reading;
};

Shot shotOf(const std::string& file, const std::string& region) {
    Shot s;
    s.picture = std::make_unique<probe::Picture>(probe::Picture::load(file));
    s.reading = std::make_unique<flat::Reading>(*s.picture, flat::View(probe::parseRegion(region)));
    return s;
}

std::string windowText(const lesson::Window& w) {
    return w.empty() ? std::string("none") : std::to_string(w.first) + "-" + std::to_string(w.last);
}

// replay CANVAS PLAN...
int replay(const std::vector<std::string>& args) {
    const probe::Region size = probe::parseRegion(args[1]);
    const flat::Screen screen(flat::View({0, 0, size.width, size.height}));
    lesson::SetUp setUp;
    lesson::Cue cue;
    std::vector<flat::Expectation> expectations;
    int steps = DEFAULT_STEPS, trace = -1;
    std::vector<std::pair<std::string, int>> drawings;
    Shot paused, cueLook, still;
    auto need = [&](size_t at, size_t n) {
        if (at + n >= args.size()) throw std::invalid_argument("replay: " + args[at] + " wants " + std::to_string(n) + " words");
    };
    for (size_t at = 2; at < args.size();) {
        const std::string& word = args[at];
        auto n = [&](size_t k) { return flat::parseNumber(args[at + k]); };
        if (word == "map") {
            need(at, 1);
            const probe::Region r = probe::parseRegion(args[at + 1] + "+0+0");
            setUp.mapWidth = r.width;
            setUp.mapHeight = r.height;
            at += 2;
        } else if (word == "wall") {
            need(at, 4);
            setUp.actions.push_back({lesson::MapAction::WALL, n(1), n(2), n(3), n(4)});
            at += 5;
        } else if (word == "source") {
            need(at, 2);
            setUp.actions.push_back({lesson::MapAction::SOURCE, n(1), n(2), 0, 0});
            at += 3;
        } else if (word == "cue") {
            need(at, 2);
            cue.level = n(1);
            std::string cells = args[at + 2];
            for (size_t from = 0; from <= cells.size();) {
                const size_t to = std::min(cells.find('/', from), cells.size());
                cue.cells.push_back(flat::parseCell(cells.substr(from, to - from)));
                from = to + 1;
            }
            at += 3;
        } else if (word == "expect") {
            ++at;
            expectations.push_back(flat::Expectation::parse(args, at));
        } else if (word == "steps") {
            need(at, 1);
            steps = static_cast<int>(n(1));
            at += 2;
        } else if (word == "shot" || word == "cueshot" || word == "still") {
            need(at, 2);
            (word == "shot" ? paused : word == "cueshot" ? cueLook : still) = shotOf(args[at + 1], args[at + 2]);
            at += 3;
        } else if (word == "draw") {
            need(at, 2);
            drawings.emplace_back(args[at + 1], static_cast<int>(n(2)));
            at += 3;
        } else if (word == "trace") {
            need(at, 1);
            trace = static_cast<int>(n(1));
            at += 2;
        } else {
            throw std::invalid_argument("replay: unknown word " + word);
        }
    }
    if (trace >= 0) {
        const lesson::Story s = lesson::tell(setUp, lesson::startPhase(trace), screen, cue, expectations, steps);
        for (size_t k = 0; k < s.readable.size(); ++k) {
            std::printf("%zu %d", k + 1, s.readable[k] ? 1 : 0);
            for (double v : s.values[k]) std::printf(" %.2f", v);
            std::printf("%s\n", static_cast<int>(k + 1) == s.cueStep ? " cue" : "");
        }
        std::printf("cue=%d readable=%s\n", s.cueStep, windowText(s.window).c_str());
        for (const auto& [file, step] : drawings) {
            lesson::Run run(setUp, lesson::startPhase(trace));
            while (run.steps() < step) run.step();
            screen.draw(run.field()).save(file);
        }
        return 0;
    }
    if (still.reading) {
        std::printf("still=%.2f\n", lesson::stillRms(setUp, *still.reading));
        return 0;
    }
    if (paused.reading) {
        const lesson::Match m = lesson::match(setUp, *paused.reading, steps);
        const lesson::Story s = lesson::tell(setUp, m.start, screen, cue, expectations, steps);
        std::printf("phase=%d start=%.1f caught=%d rms=%.2f runner_up=%.2f cue=%d readable=%s", m.phase,
                    std::fmod(m.start * DEGREES_PER_RADIAN, FULL_TURN_DEGREES), m.step, m.rms, m.runnerUp, s.cueStep,
                    windowText(s.window).c_str());
        if (cueLook.reading) {
            const lesson::Match c = lesson::match(setUp, *cueLook.reading, m.step, m.start);
            std::printf(" seen=%d seen_rms=%.2f", c.step, c.rms);
        }
        std::printf("\n");
        return 0;
    }
    // Every start phase: where the cue falls in the readable window, and
    // whether a pause half a second after it at 60 steps per second, give or
    // take the latencies, finds the picture.
    int worstAfterCue = steps, missed = 0;
    for (int p = 0; p < lesson::START_PHASES; ++p) {
        const lesson::Story s = lesson::tell(setUp, lesson::startPhase(p), screen, cue, expectations, steps);
        const int afterCue = s.window.empty() || s.cueStep < 0 ? -1 : s.window.last - s.cueStep;
        bool held = s.cueStep > 0;
        for (int k = s.cueStep + CAUGHT_FIRST; held && k <= s.cueStep + CAUGHT_LAST; ++k)
            held = k <= static_cast<int>(s.readable.size()) && s.readable[k - 1];
        worstAfterCue = std::min(worstAfterCue, afterCue);
        missed += !held;
        std::printf("phase=%d cue=%d readable=%s after_cue=%d held=%d\n", p, s.cueStep, windowText(s.window).c_str(),
                    afterCue, held ? 1 : 0);
    }
    std::printf("least_after_cue=%d missed=%d\n", worstAfterCue, missed);
    return 0;
}

int run(const std::vector<std::string>& args) {
    const std::string verb = args.empty() ? "" : args[0];
    const size_t n = args.size();
    if (verb == "canvas" && n == 2) {
        const probe::Region r = flat::findCanvas(probe::display(), probe::parseWindow(args[1]));
        std::printf("%dx%d+%d+%d\n", r.width, r.height, r.x, r.y);
        return 0;
    }
    if (verb == "colour" && n >= 4) {
        const probe::Picture picture = probe::pictureOf(args[1]);
        const flat::View view(probe::parseRegion(args[2]));
        const std::vector<flat::Cell> cells = cellsOf(args, 3);
        for (size_t k = 0; k < cells.size(); ++k) {
            int x = 0, y = 0;
            view.pixelShowing(cells[k], x, y);
            const probe::Rgb c = picture.at(x, y);
            std::printf(k ? " srgb(%d,%d,%d)" : "srgb(%d,%d,%d)", c.r, c.g, c.b);
        }
        std::printf("\n");
        return 0;
    }
    if (verb == "react" && n >= 8) return react(args);
    if (verb == "check" && n >= 4) return check(args);
    if (verb == "replay" && n >= 2) return replay(args);
    throw std::invalid_argument("usage: lesson_probe canvas|colour|react|check|replay ... (see the head of its source)");
}

}  // namespace

int main(int argc, char* argv[]) {
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lesson_probe: %s\n", e.what());
        return EXIT_USAGE;
    }
}
