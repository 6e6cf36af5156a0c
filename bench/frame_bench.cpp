// Frame timing of the real window under X: the median time of one redraw of
// both canvases in each view, at the default window size and at 1920 x 1080,
// against the floor of a frame that only clears and swaps; and simulation
// steps per second in the default view. Run it under Xvfb:
//   xvfb-run -a -s "-screen 0 2048x1536x24" build/release/bench/frame_bench
#include "PlimoWindow.h"
#include "ViewSettings.h"
#include "WaveField.h"

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int FRAMES = 60;     ///< frames timed per figure; the median is reported
constexpr int WARM_FRAMES = 60;  ///< untimed frames first: the GL driver compiles each new state once
constexpr int WARM_STEPS = 200;  ///< steps run first so the field is full of waves

using Clock = std::chrono::steady_clock;

// Median wall time of `frame`, in milliseconds, finishing X work each time.
double medianMs(FXApp& app, const std::function<void()>& frame) {
    for (int k = 0; k < WARM_FRAMES; ++k) frame();
    std::vector<double> times;
    for (int k = 0; k < FRAMES; ++k) {
        const auto start = Clock::now();
        frame();
        app.flush(true);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + FRAMES / 2, times.end());
    return times[FRAMES / 2];
}

// The least a frame can cost: clear and present both canvases.
void floorFrame(PlimoWindow& window) {
    for (FXGLCanvas* canvas : {window.canvas, window.editCanvas}) {
        if (!canvas->makeCurrent()) continue;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        canvas->swapBuffers();
        canvas->makeNonCurrent();
    }
}

struct ViewCase {
    const char* name;
    int mode, checker, lines;
};

const ViewCase VIEWS[] = {
    {"Model 3D", VIEW_3D, 0, 0},     {"Kratka 3D", VIEW_3D, 1, 0}, {"Linie 3D", VIEW_3D, 0, 1},
    {"Linie 2D", VIEW_LINES_2D, 0, 0}, {"Prosty 2D", VIEW_FLAT_2D, 0, 0},
};

// Let the toolkit lay out and map the window at its new size.
void settle(FXApp& app) {
    for (int k = 0; k < 200; ++k) app.runOneEvent(false);
    app.flush(true);
}

}  // namespace

int main(int argc, char* argv[]) {
    FXApp app("Plimo", "Plimo Fox");
    app.init(argc, argv);
    auto* window = new PlimoWindow(&app);
    app.create();
    settle(app);
    window->handle(window, FXSEL(SEL_COMMAND, PlimoWindow::ID_PAUSE), nullptr);

    float phase = 0.0f;
    for (int k = 0; k < WARM_STEPS; ++k) {
        phase = nextSourcePhase(phase, timeStep);
        waveField.stepField(phase, timeStep, cellSpacingX, 1);
    }

    const struct { const char* name; FXint width, height; } sizes[] = {{"595x470", 595, 470}, {"1920x1080", 1920, 1080}};
    for (const auto& size : sizes) {
        window->position(0, 0, size.width, size.height);
        settle(app);
        const double floor = medianMs(app, [&] { floorFrame(*window); });
        std::printf("window %s (simulation view %dx%d): floor %.2f ms\n", size.name, window->canvas->getWidth(),
                    window->canvas->getHeight(), floor);
        for (const ViewCase& view : VIEWS) {
            viewMode = view.mode;
            checkerOn = view.checker;
            lines3dOn = view.lines;
            const double ms = medianMs(app, [&] { window->redrawViews(); });
            std::printf("  %-10s %7.2f ms  %5.1f x floor\n", view.name, ms, ms / floor);
        }
    }

    resetViewSettings();
    window->position(0, 0, 595, 470);
    settle(app);
    const double stepMs = medianMs(app, [&] {
        window->handle(&app, FXSEL(SEL_CHORE, PlimoWindow::ID_CHORE), nullptr);
        app.removeChore(window, PlimoWindow::ID_CHORE);
    });
    std::printf("default view, 595x470: %.2f ms per step (step and redraw), %.0f steps per second\n", stepMs,
                1000.0 / stepMs);
    return 0;
}
