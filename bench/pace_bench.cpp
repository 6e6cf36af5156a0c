// The pace of the running program: simulation steps per second, as a class
// sees them. The real window runs its own event loop and chore, step and
// redraw together, in each of the five views at each window size (the
// "Kontrola" tab shown, as after "Start."), at two paces:
//   free         the view's swap interval 0: as fast as drawing allows, as on
//                a driver that never waits for the display (llvmpipe here);
//   per refresh  the interval the program asks for, 1: one frame per display
//                refresh, where the driver takes the request and waits.
// Where the driver offers no swap control, only the free pace is measured.
// Under Xvfb preload the 60 Hz display stand-in for the second pace. Paired
// rounds: every view at every pace once per round for a fixed number of
// steps, the order rotated from round to round, so load from other processes
// falls on all alike. Reports steps per second (wall time), the process's CPU
// time per step (all threads, the GL driver's too) and the cores that keeps
// busy, medians and spread.
// On Linux, under Xvfb, with the stand-in (without the `env LD_PRELOAD=...`
// part, the free pace only):
//   tests/support/with-xvfb env LD_PRELOAD=$PWD/build/release/tests/libplimo_swap_standin.so
//     build/release/bench/pace_bench [--rounds N] [--steps N] [--size WxH]...   (one line)
// The Windows build is a console program, for the same measure under Wine.
#include "WindowBench.h"
#include "WaveField.h"

#include <cmath>
#include <vector>

using namespace bench;

namespace {

constexpr int DEFAULT_ROUNDS = 7;
constexpr int DEFAULT_STEPS = 200;  ///< per view and round: about a crossing of the tank
constexpr int WARM_STEPS = 20;      ///< untimed, after each change of view or pace: the driver compiles its state
/// The source phase advances by this every step (8 degrees): steps are counted by it.
constexpr double PHASE_PER_STEP = 0.13962634015954636;

// Runs the program's own loop until it has made `steps` steps, told by the source phase.
void runSteps(FXApp& app, int steps) {
    sourcePhase = 0.0f;  // counted from 0: a float phase this small counts every step exactly
    while (std::lround(sourcePhase / PHASE_PER_STEP) < steps) app.runOneEvent(false);
}

/// A pace the view is run at: the swap interval its canvas asks for.
struct Pace {
    const char* name;
    int swapInterval;  ///< display refreshes per frame; 0: at once
};

constexpr Pace PACES[] = {{"free", 0}, {"per refresh", 1}};
constexpr size_t PACE_COUNT = sizeof PACES / sizeof PACES[0];

struct Sample {
    double stepsPerSecond, cpuPerStep, wallPerStep, coresBusy;
};

// Asks the driver for `interval` on the simulation view, as the program does.
void setSwapInterval(PlimoWindow& window, int interval) {
    if (!window.canvas->makeCurrent()) return;
    askSwapInterval(interval);
    window.canvas->makeNonCurrent();
}

// Every view at each of the first `paces` paces `rounds` times at one size,
// the order rotated from round to round.
void measureSize(FXApp& app, PlimoWindow& window, const Size& size, const Options& options, size_t paces) {
    window.position(0, 0, size.width, size.height);
    settle(app);
    const size_t variants = VIEW_COUNT * paces;
    std::vector<std::vector<Sample>> samples(variants);
    for (int round = 0; round < options.rounds; ++round) {
        for (size_t k = 0; k < variants; ++k) {
            const size_t variant = (k + static_cast<size_t>(round)) % variants;
            selectView(VIEWS[variant % VIEW_COUNT]);
            setSwapInterval(window, PACES[variant / VIEW_COUNT].swapInterval);
            runSteps(app, WARM_STEPS);
            const double cpu0 = processCpuMs(), wall0 = wallMs();
            runSteps(app, options.steps);
            app.flush(true);
            const double cpu = processCpuMs() - cpu0, wall = wallMs() - wall0;
            samples[variant].push_back(
                {1000.0 * options.steps / wall, cpu / options.steps, wall / options.steps, cpu / wall});
        }
    }
    std::printf("window %dx%d (simulation view %dx%d), %d rounds of %d steps per view and pace; median [min - max]\n",
                size.width, size.height, window.canvas->getWidth(), window.canvas->getHeight(), options.rounds,
                options.steps);
    for (size_t variant = 0; variant < variants; ++variant) {
        std::vector<double> rate, cpu, wall, busy;
        for (const Sample& s : samples[variant]) {
            rate.push_back(s.stepsPerSecond);
            cpu.push_back(s.cpuPerStep);
            wall.push_back(s.wallPerStep);
            busy.push_back(s.coresBusy);
        }
        const Spread r = spreadOf(rate), c = spreadOf(cpu), w = spreadOf(wall), b = spreadOf(busy);
        std::printf("  %-10s %-11s %5.0f steps/s [%5.0f - %5.0f]   cpu %6.2f ms/step [%6.2f - %6.2f]   "
                    "wall %6.2f ms/step   cores %4.2f [%4.2f - %4.2f]\n",
                    VIEWS[variant % VIEW_COUNT].name, PACES[variant / VIEW_COUNT].name, r.median, r.low, r.high,
                    c.median, c.low, c.high, w.median, b.median, b.low, b.high);
    }
    std::fflush(stdout);
}

// What the driver made of the program's own requests, and so which paces can be measured.
size_t reportSwapControl(const PlimoWindow& window) {
    const SwapIntervalAnswer& view = window.viewSwapInterval;
    const SwapIntervalAnswer& map = window.mapSwapInterval;
    if (!view.extension) {
        std::printf("swap interval: the driver offers no swap control; the free pace only\n");
        return 1;
    }
    std::printf("swap interval: the map asked for 0 through %s, then the view for 1 through %s; read back: "
                "map %d, view %d\n",
                map.extension ? map.extension : "none", view.extension, map.readBack, view.readBack);
    return PACE_COUNT;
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
    const size_t paces = reportSwapControl(*window);
    for (const Size& size : options.sizes) measureSize(app, *window, size, options, paces);
    return 0;
}
