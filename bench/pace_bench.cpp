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
#include "Fonts.h"
#include "TrialWindow.h"
#include "PlimoApp.h"
#include "PlimoWindow.h"
#include "ViewSettings.h"
#include "WaveField.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int DEFAULT_ROUNDS = 7;
constexpr int DEFAULT_STEPS = 200;  ///< per view and round: about a crossing of the tank
constexpr int WARM_STEPS = 20;      ///< untimed, after each change of view: the driver compiles its state
constexpr int DEFAULT_WIDTH = 595, DEFAULT_HEIGHT = 470;  ///< the window's own size
constexpr int LARGE_WIDTH = 1920, LARGE_HEIGHT = 1080;    ///< a full-HD screen, the window maximised
constexpr int SETTLE_EVENTS = 200;  ///< events handled after a resize: layout, map, expose
/// The source phase advances by this every step (8 degrees): steps are counted by it.
constexpr double PHASE_PER_STEP = 0.13962634015954636;

struct Size {
    int width, height;
};

struct Options {
    int rounds = DEFAULT_ROUNDS;
    int steps = DEFAULT_STEPS;
    std::vector<Size> sizes;
};

// --rounds N, --steps N and any number of --size WxH; without a size, 595x470 and 1920x1080.
bool parseOptions(int argc, char* argv[], Options& options) {
    for (int k = 1; k < argc; ++k) {
        const bool hasValue = k + 1 < argc;
        if (!std::strcmp(argv[k], "--rounds") && hasValue) {
            options.rounds = std::atoi(argv[++k]);
            if (options.rounds < 1) return false;
        } else if (!std::strcmp(argv[k], "--steps") && hasValue) {
            options.steps = std::atoi(argv[++k]);
            if (options.steps < 1) return false;
        } else if (!std::strcmp(argv[k], "--size") && hasValue) {
            Size size{};
            if (std::sscanf(argv[++k], "%dx%d", &size.width, &size.height) != 2 || size.width < 1 || size.height < 1)
                return false;
            options.sizes.push_back(size);
        } else {
            return false;
        }
    }
    if (options.sizes.empty()) options.sizes = {{DEFAULT_WIDTH, DEFAULT_HEIGHT}, {LARGE_WIDTH, LARGE_HEIGHT}};
    return true;
}

// CPU time of the whole process so far, every thread, in milliseconds.
double processCpuMs() {
#ifdef _WIN32
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto ms = [](const FILETIME& t) {
        return ((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e4;
    };
    return ms(kernel) + ms(user);
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-3;
#endif
}

double wallMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

struct ViewCase {
    const char* name;
    int mode, checker, lines;
};

const ViewCase VIEWS[] = {
    {"Model 3D", VIEW_3D, 0, 0},       {"Kratka 3D", VIEW_3D, 1, 0}, {"Linie 3D", VIEW_3D, 0, 1},
    {"Linie 2D", VIEW_LINES_2D, 0, 0}, {"Prosty 2D", VIEW_FLAT_2D, 0, 0},
};
constexpr size_t VIEW_COUNT = sizeof VIEWS / sizeof VIEWS[0];

void selectView(const ViewCase& view) {
    viewMode = view.mode;
    checkerOn = view.checker;
    lines3dOn = view.lines;
}

// Let the toolkit lay out and map the window at its new size (the simulation runs meanwhile).
void settle(FXApp& app) {
    for (int k = 0; k < SETTLE_EVENTS; ++k) app.runOneEvent(false);
    app.flush(true);
}

// Runs the program's own loop until it has made `steps` steps, told by the source phase.
void runSteps(FXApp& app, int steps) {
    sourcePhase = 0.0f;  // counted from 0: a float phase this small counts every step exactly
    while (std::lround(sourcePhase / PHASE_PER_STEP) < steps) app.runOneEvent(false);
}

struct Sample {
    double stepsPerSecond, cpuPerStep, wallPerStep;
};

struct Spread {
    double median, low, high;
};

Spread spreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
    return {median, values.front(), values.back()};
}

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
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--rounds N] [--steps N] [--size WIDTHxHEIGHT]...\n", argv[0]);
        return 2;
    }
    int appArgc = 1;
    PlimoApp app("Plimo", "Plimo Fox");  // the program's own event loop
    app.init(appArgc, argv);
    useFittingNormalFont(app, measureMainWindow);  // the layout users see
    auto* window = new PlimoWindow(&app);  // running from the start, as the program does
    app.create();  // shows the window
    settle(app);
    for (const Size& size : options.sizes) measureSize(app, *window, size, options);
    return 0;
}
