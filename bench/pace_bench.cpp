// The pace of the running program: simulation steps per second, as a class
// sees them. The real window runs its own event loop and chore, step and
// redraw together, in each of the five views at each window size (the
// "Kontrola" tab shown, as after "Start."). Paired rounds: every view once
// per round for a fixed number of steps, the order rotated from round to
// round, so load from other processes falls on all views alike. Reports
// steps per second (wall time) and the process's CPU time per step (all
// threads, the GL driver's too), medians and spread.
// On Linux, under Xvfb:
//   tests/support/with-xvfb build/release/bench/pace_bench [--rounds N] [--steps N] [--size WxH]...
// The Windows build is a console program, for the same measure under Wine.
#include "WindowBench.h"
#include "WaveField.h"

#include <cmath>
#include <vector>

using namespace bench;

namespace {

constexpr int DEFAULT_ROUNDS = 7;
constexpr int DEFAULT_STEPS = 200;  ///< per view and round: about a crossing of the tank
constexpr int WARM_STEPS = 20;      ///< untimed, after each change of view: the driver compiles its state
/// The source phase advances by this every step (8 degrees): steps are counted by it.
constexpr double PHASE_PER_STEP = 0.13962634015954636;

// Runs the program's own loop until it has made `steps` steps, told by the source phase.
void runSteps(FXApp& app, int steps) {
    sourcePhase = 0.0f;  // counted from 0: a float phase this small counts every step exactly
    while (std::lround(sourcePhase / PHASE_PER_STEP) < steps) app.runOneEvent(false);
}

struct Sample {
    double stepsPerSecond, cpuPerStep, wallPerStep;
};

// Every view `rounds` times at one size, the order rotated from round to round.
void measureSize(FXApp& app, PlimoWindow& window, const Size& size, const Options& options) {
    window.position(0, 0, size.width, size.height);
    settle(app);
    std::vector<std::vector<Sample>> samples(VIEW_COUNT);
    for (int round = 0; round < options.rounds; ++round) {
        for (size_t k = 0; k < VIEW_COUNT; ++k) {
            const size_t v = (k + static_cast<size_t>(round)) % VIEW_COUNT;
            selectView(VIEWS[v]);
            runSteps(app, WARM_STEPS);
            const double cpu0 = processCpuMs(), wall0 = wallMs();
            runSteps(app, options.steps);
            app.flush(true);
            const double cpu = processCpuMs() - cpu0, wall = wallMs() - wall0;
            samples[v].push_back({1000.0 * options.steps / wall, cpu / options.steps, wall / options.steps});
        }
    }
    std::printf("window %dx%d (simulation view %dx%d), %d rounds of %d steps per view; median [min - max]\n",
                size.width, size.height, window.canvas->getWidth(), window.canvas->getHeight(), options.rounds,
                options.steps);
    for (size_t v = 0; v < VIEW_COUNT; ++v) {
        std::vector<double> rate, cpu, wall;
        for (const Sample& s : samples[v]) {
            rate.push_back(s.stepsPerSecond);
            cpu.push_back(s.cpuPerStep);
            wall.push_back(s.wallPerStep);
        }
        const Spread r = spreadOf(rate), c = spreadOf(cpu), w = spreadOf(wall);
        std::printf("  %-10s %5.0f steps/s [%5.0f - %5.0f]   cpu %6.2f ms/step [%6.2f - %6.2f]   wall %6.2f ms/step\n",
                    VIEWS[v].name, r.median, r.low, r.high, c.median, c.low, c.high, w.median);
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
    Options options{DEFAULT_ROUNDS, DEFAULT_STEPS, {}};
    if (!parseOptions(argc, argv, options, true)) {
        std::fprintf(stderr, "usage: %s [--rounds N] [--steps N] [--size WIDTHxHEIGHT]...\n", argv[0]);
        return 2;
    }
    PlimoApp app("Plimo", "Plimo Fox");  // the program's own event loop
    PlimoWindow* window = openMainWindow(app, argv);
    for (const Size& size : options.sizes) measureSize(app, *window, size, options);
    return 0;
}
