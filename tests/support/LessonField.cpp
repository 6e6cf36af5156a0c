#include "LessonField.h"

#include "MapPointer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace lesson {

namespace {

/// Pulsation is on in every demo ("Pulsacja źródeł fali" ticked).
constexpr int PULSATION_ON = 1;
/// The cells a screenshot is matched on: inside the border strip (0 ... 2, 68 ... 70).
constexpr int MATCH_FIRST = 3, MATCH_LAST = GRID_LAST - 3;
/// Each step is first compared on every SAMPLE_STRIDE-th cell; only a picture
/// within SAMPLE_LIMIT colour levels there is compared whole.
constexpr size_t SAMPLE_STRIDE = 7;
constexpr double SAMPLE_LIMIT = 12.0;

// The map point of pixel (x, y), clamped to the map as the handlers clamp the pointer.
void mapPoint(const SetUp& s, double x, double y, float& mx, float& my) {
    mx = mapXOfPixel(clampToCanvas(static_cast<float>(x), static_cast<float>(s.mapWidth)),
                     static_cast<float>(s.mapWidth));
    my = mapYOfPixel(clampToCanvas(static_cast<float>(y), static_cast<float>(s.mapHeight)),
                     static_cast<float>(s.mapHeight));
}

// Merges runs of `ok` steps across dips shorter than MERGED_DIP; keeps runs of MIN_WINDOW or more.
std::vector<Window> windowsOf(const std::vector<bool>& ok) {
    std::vector<Window> runs;
    for (int k = 0; k < static_cast<int>(ok.size()); ++k) {
        if (!ok[k]) continue;
        const int step = k + 1;
        if (!runs.empty() && step - runs.back().last <= MERGED_DIP) runs.back().last = step;
        else runs.push_back({step, step});
    }
    runs.erase(std::remove_if(runs.begin(), runs.end(), [](const Window& w) { return w.length() < MIN_WINDOW; }),
               runs.end());
    return runs;
}

}  // namespace

void layOut(const SetUp& setUp, WaveField& field) {
    const float w = static_cast<float>(setUp.mapWidth), h = static_cast<float>(setUp.mapHeight);
    field.clearScene();
    for (const MapAction& a : setUp.actions) {
        // A press is kept as it came, the pointer's later positions clamped to the map.
        float endX = 0, endY = 0;
        mapPoint(setUp, a.kind == MapAction::SOURCE ? a.x0 : a.x1, a.kind == MapAction::SOURCE ? a.y0 : a.y1, endX, endY);
        if (a.kind == MapAction::SOURCE) field.toggleSource(endX, endY);
        else field.addWallLine(mapXOfPixel(static_cast<float>(a.x0), w), mapYOfPixel(static_cast<float>(a.y0), h), endX, endY);
    }
}

bool Cue::seenIn(const flat::Reading& reading) const {
    const std::vector<double> a = flat::cellActivity(reading, cells);
    return *std::max_element(a.begin(), a.end()) > level;
}

float startPhase(int k) {
    float phase = 0.0f;
    for (int n = 0; n < k; ++n) phase = nextSourcePhase(phase, timeStep);
    return phase;
}

Run::Run(const SetUp& setUp, float start) : state(std::make_unique<WaveField>()), phase(start) {
    layOut(setUp, *state);
}

void Run::step() {
    phase = nextSourcePhase(phase, timeStep);
    state->stepField(phase, timeStep, cellSpacingX, PULSATION_ON);
    ++count;
}

Story tell(const SetUp& setUp, float start, const flat::Screen& screen, const Cue& cue,
           const std::vector<flat::Expectation>& expectations, int steps) {
    Story story;
    Run run(setUp, start);
    while (run.steps() < steps) {
        run.step();
        const flat::Reading reading = screen.show(run.field());
        if (story.cueStep < 0 && !cue.cells.empty() && cue.seenIn(reading)) story.cueStep = run.steps();
        bool ok = true;
        std::vector<double> values;
        for (const flat::Expectation& e : expectations) {
            flat::Contrast c;
            try {
                c = e.measure(reading);
            } catch (const std::runtime_error&) {  // a region still without water pixels
                ok = false;
                values.push_back(std::numeric_limits<double>::quiet_NaN());
                continue;
            }
            values.push_back(e.valueOf(c));
            ok = ok && e.holds(c);
        }
        story.readable.push_back(ok);
        story.values.push_back(values);
    }
    const int caught = story.cueStep + REACTION_AT_60;
    for (const Window& w : windowsOf(story.readable)) {
        if (w.first <= caught && caught <= w.last) {
            story.window = w;
            break;
        }
        if (story.window.empty() && w.first > story.cueStep) story.window = w;
    }
    return story;
}

namespace {

/// The screenshot's cells, with their red, clear of the border strip: it
/// never moves, and at the very edge the canvas's squares are not the field's
/// (the outer row and column are not drawn).
struct Target {
    std::vector<int> cells;
    std::vector<double> red;
    explicit Target(const flat::Reading& shot) {
        for (int k = 0; k < GRID_CELLS; ++k) {
            const int i = k / GRID_N, j = k % GRID_N;
            if (i < MATCH_FIRST || j < MATCH_FIRST || i > MATCH_LAST || j > MATCH_LAST) continue;
            if (shot.redOf(i, j) < 0) continue;
            cells.push_back(k);
            red.push_back(shot.redOf(i, j));
        }
    }
    // Root mean square of the red differences over every STRIDE-th cell.
    double rms(const WaveField& f, size_t stride = 1) const {
        double squares = 0;
        size_t count = 0;
        for (size_t n = 0; n < cells.size(); n += stride, ++count) {
            const int k = cells[n];
            const double d = flat::cellRed(f.displacement[k], (f.cellFlags[k] & CELL_WALL) != 0) - red[n];
            squares += d * d;
        }
        return std::sqrt(squares / std::max<size_t>(count, 1));
    }
    // The full comparison, for pictures a sample of the cells finds close.
    double closeRms(const WaveField& f) const {
        return rms(f, SAMPLE_STRIDE) > SAMPLE_LIMIT ? std::numeric_limits<double>::infinity() : rms(f);
    }
};

// The best step of one start phase, keeping the best and second best found so far.
void searchPhase(const SetUp& setUp, const Target& target, int phase, float start, int first, int last, Match& best) {
    Run run(setUp, start);
    while (run.steps() < last) {
        run.step();
        if (run.steps() < first) continue;
        const double rms = target.closeRms(run.field());
        if (rms < best.rms) {
            best.runnerUp = best.rms;
            best.phase = phase;
            best.step = run.steps();
            best.start = start;
            best.rms = rms;
        } else if (rms < best.runnerUp) {
            best.runnerUp = rms;
        }
    }
}

/// The fine search around the coarse search's best: a start phase this far
/// either side of it, in these steps (radians: 4 and 0.6 degrees) ...
constexpr double REFINE_SPAN = 0.07, REFINE_STEP = 0.01;
/// ... and this many steps more or fewer, the start moved back or on by as
/// many steps of the clock: a picture a step later from a start a step
/// earlier differs only at the outermost front, so the coarse search may
/// land a few steps off.
constexpr int REFINE_STEPS = 3;
/// The clock's advance per step, radians (8 degrees).
constexpr double PHASE_PER_STEP = 0.13962634015954636;

Match empty() {
    Match m;
    m.rms = m.runnerUp = std::numeric_limits<double>::infinity();
    return m;
}

}  // namespace

double stillRms(const SetUp& setUp, const flat::Reading& shot) {
    const Run still(setUp, 0.0f);
    return Target(shot).rms(still.field());
}

Match match(const SetUp& setUp, const flat::Reading& shot, int steps) {
    const Target target(shot);
    Match best = empty();
    for (int p = 0; p < START_PHASES; ++p) searchPhase(setUp, target, p, startPhase(p), 1, steps, best);
    const Match coarse = best;
    for (int n = std::max(coarse.step - REFINE_STEPS, 1); n <= coarse.step + REFINE_STEPS; ++n)
        for (double d = -REFINE_SPAN; d <= REFINE_SPAN + 1e-9; d += REFINE_STEP) {
            const double start = coarse.start + (coarse.step - n) * PHASE_PER_STEP + d;
            Match fine = empty();
            searchPhase(setUp, target, coarse.phase, static_cast<float>(start), n, n, fine);
            if (fine.rms < best.rms) {
                best.step = fine.step;
                best.start = fine.start;
                best.rms = fine.rms;
            }
        }
    // The nearest of the grid's start phases, for the report.
    best.phase = static_cast<int>(std::lround(std::fmod(std::fmod(best.start / PHASE_PER_STEP, START_PHASES) +
                                                            START_PHASES, START_PHASES))) % START_PHASES;
    return best;
}

Match match(const SetUp& setUp, const flat::Reading& shot, int steps, float start) {
    const Target target(shot);
    Match best = empty();
    searchPhase(setUp, target, -1, start, 1, steps, best);
    return best;
}

}  // namespace lesson
