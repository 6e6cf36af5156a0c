// What the two benchmarks of the real window share: their options, the
// clocks, the five views, the spread of a sample and the window opened as
// users see it.
#pragma once

#include "Fonts.h"
#include "PlimoApp.h"
#include "PlimoWindow.h"
#include "TrialWindow.h"
#include "ViewSettings.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace bench {

constexpr int DEFAULT_WIDTH = 595, DEFAULT_HEIGHT = 470;  ///< the window's own size, pixels
constexpr int LARGE_WIDTH = 1920, LARGE_HEIGHT = 1080;    ///< a full-HD screen, the window maximised
constexpr int SETTLE_EVENTS = 200;  ///< events handled after a resize: layout, map, expose

/// A window size in pixels.
struct Size {
    int width, height;
};

/// The command line: rounds, steps per view and round (where the benchmark
/// takes them), window sizes.
struct Options {
    int rounds;
    int steps;
    std::vector<Size> sizes;
};

// --rounds N, --steps N (only when `takesSteps`) and any number of --size WxH;
// without a size, 595x470 and 1920x1080. False on anything else.
inline bool parseOptions(int argc, char* argv[], Options& options, bool takesSteps) {
    for (int k = 1; k < argc; ++k) {
        const bool hasValue = k + 1 < argc;
        if (!std::strcmp(argv[k], "--rounds") && hasValue) {
            options.rounds = std::atoi(argv[++k]);
            if (options.rounds < 1) return false;
        } else if (takesSteps && !std::strcmp(argv[k], "--steps") && hasValue) {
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

// CPU time of the whole process so far, every thread (the GL driver's too), in milliseconds.
inline double processCpuMs() {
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

// Wall-clock time from a fixed start, in milliseconds.
inline double wallMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

/// One of the five views of the "Widok" tab, as its settings select it.
struct ViewCase {
    const char* name;
    int mode, checker, lines;
};

inline const ViewCase VIEWS[] = {
    {"Model 3D", VIEW_3D, 0, 0},       {"Kratka 3D", VIEW_3D, 1, 0}, {"Linie 3D", VIEW_3D, 0, 1},
    {"Linie 2D", VIEW_LINES_2D, 0, 0}, {"Prosty 2D", VIEW_FLAT_2D, 0, 0},
};
constexpr size_t VIEW_COUNT = sizeof VIEWS / sizeof VIEWS[0];

// Sets the view settings as the view's radio button does.
inline void selectView(const ViewCase& view) {
    viewMode = view.mode;
    checkerOn = view.checker;
    lines3dOn = view.lines;
}

// Lets the toolkit lay out and map the window at its new size.
inline void settle(FXApp& app) {
    for (int k = 0; k < SETTLE_EVENTS; ++k) app.runOneEvent(false);
    app.flush(true);
}

/// The median and the range of a sample.
struct Spread {
    double median, low, high;
};

inline Spread spreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
    return {median, values.front(), values.back()};
}

// The main window in the font and layout users see, created, shown and laid
// out; it runs from the start, as the program does.
inline PlimoWindow* openMainWindow(PlimoApp& app, char* argv[]) {
    int appArgc = 1;
    app.init(appArgc, argv);
    useFittingNormalFont(app, measureMainWindow);
    auto* window = new PlimoWindow(&app);
    app.create();
    settle(app);
    return window;
}

}  // namespace bench
