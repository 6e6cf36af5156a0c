// A demo of the teacher's guide replayed on the field library, without a
// window: its set-up laid into a field as the map's handlers lay it (from the
// very pixels the test clicked), run from still water step by step as the
// program's chore runs it, and each step seen as the flat view would show it.
// It tells in which steps the promised picture is there (the readable window),
// when the guide's cue first shows, and which step a screenshot shows.
#ifndef PLIMO_TESTS_LESSONFIELD_H
#define PLIMO_TESTS_LESSONFIELD_H

#include "FlatView.h"
#include "WaveField.h"

#include <memory>
#include <string>
#include <vector>

namespace lesson {

/// What the hand did on the editor map, in the map's pixels (x right, y down
/// from its top-left corner): a wall dragged from the press to the last
/// motion, or a source toggled by a right click.
struct MapAction {
    enum Kind { WALL, SOURCE } kind = WALL;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // a source uses x0, y0 only
};

/// A demo's set-up: the map's size in pixels and what was done on it, in order.
struct SetUp {
    double mapWidth = 140, mapHeight = 140;
    std::vector<MapAction> actions;
};

/// Clears `field` ("Czyść") and lays `setUp` into it as the map's handlers do:
/// the pointer clamped to the map, pixels to map coordinates, then the wall
/// line or the source toggle of the field.
void layOut(const SetUp& setUp, WaveField& field);

/// The guide's cue: the first step at which one of `cells` shows more than
/// `level` of activity (colour levels of red away from calm water).
struct Cue {
    double level = 0;
    std::vector<flat::Cell> cells;
    bool seenIn(const flat::Reading& reading) const;
};

/// Start phases tried for a demo: the sources' phase when "Start." is clicked
/// is wherever the clock has got to, one of 45 steps of 8 degrees.
constexpr int START_PHASES = 45;
/// The `k`-th start phase, in radians, as the clock reaches it from 0.
float startPhase(int k);

/// A demo run from still water: one `step` is one chore of the program.
class Run {
public:
    Run(const SetUp& setUp, float startPhase);
    void step();
    int steps() const { return count; }
    const WaveField& field() const { return *state; }

private:
    std::unique_ptr<WaveField> state;  // 60 kB: on the heap
    float phase;
    int count = 0;
};

/// Steps in a row in which every expectation holds. Dips shorter than
/// `MERGED_DIP` steps are counted in: a person sees no flicker that short.
struct Window {
    int first = 0, last = -1;  // steps, both included; last < first: none
    bool empty() const { return last < first; }
    int length() const { return empty() ? 0 : last - first + 1; }
};
constexpr int MERGED_DIP = 3;
/// Shorter runs are no window at all.
constexpr int MIN_WINDOW = 5;
/// Steps between the cue and the pause of a person who reacts in half a
/// second at 60 steps per second: the demo's window is the one that holds
/// this step.
constexpr int REACTION_AT_60 = 30;

/// One start phase of a demo, step by step.
struct Story {
    int cueStep = -1;                 // first step the cue shows; -1: never
    Window window;                    // the readable window holding the step REACTION_AT_60 after the
                                      // cue, else the first one after the cue
    std::vector<bool> readable;       // per step, from step 1 at [0]
    std::vector<std::vector<double>> values;  // per step, each expectation's bounded value
};

/// Runs `setUp` from `startPhase` for `steps` steps, seen on `screen`.
Story tell(const SetUp& setUp, float startPhase, const flat::Screen& screen, const Cue& cue,
           const std::vector<flat::Expectation>& expectations, int steps);

/// How far a screenshot of the paused program, before "Start.", is from the
/// set-up laid out at rest (colour levels of red, root mean square): 0 when
/// the screen shows its walls where the replay has them. (At rest the flat
/// view shows no sources.)
double stillRms(const SetUp& setUp, const flat::Reading& shot);

/// The step and start phase whose picture a screenshot shows.
struct Match {
    int phase = -1, step = -1;  // the nearest of the START_PHASES, and the step
    float start = 0;            // the start phase itself, radians
    double rms = 0;             // colour levels of red, over the cells the screenshot shows
    double runnerUp = 0;        // the same for the best other step of the coarse search
};

/// Finds, among the start phases and the steps 1 ... `steps`, the picture
/// closest to `shot` (red per cell, root mean square), then the start phase
/// itself near the best of them: after some thousand steps the program's
/// float clock is a few degrees off the 8-degree grid. With `start` given
/// only that start phase is tried.
Match match(const SetUp& setUp, const flat::Reading& shot, int steps);
Match match(const SetUp& setUp, const flat::Reading& shot, int steps, float start);

}  // namespace lesson

#endif
