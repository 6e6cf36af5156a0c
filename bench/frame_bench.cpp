// Frame cost of the real window under X, measured in paired rounds: every
// variant is drawn once per round, the order rotated from round to round, so
// load from other processes falls on all of them alike. The main figure is
// the process CPU time per frame (all threads, the GL driver's rasterisers
// too); wall time stands beside it. Against each view's frame stand, in the
// same rounds:
//   F0  clear and present both canvases (the least a frame of both can cost),
//   F1  clear, one quad over each whole canvas, present,
//   E   the view's own geometry replayed from a display list made once:
//       usually the cheapest way the driver takes the same picture (not where
//       the driver splits the list at every colour set between primitives).
// Then the simulation step with its redraw in the default view.
// Run it under Xvfb:
//   tests/support/with-xvfb build/release/bench/frame_bench [--rounds N] [--size WxH]...
#include "WindowBench.h"
#include "Renderers.h"
#include "WaveField.h"

#include <GL/gl.h>

#include <functional>
#include <string>
#include <vector>

using namespace bench;

namespace {

constexpr int DEFAULT_ROUNDS = 100;
constexpr int WARM_ROUNDS = 10;     ///< untimed: the GL driver compiles each new state once
constexpr int WARM_STEPS = 200;     ///< steps run first so the field is full of waves
constexpr float QUAD_GREY = 0.5f;   ///< F1's quad; any colour costs the same
constexpr int CONFIG_PAGE = 2;      ///< the editor map's tab, shown so the map variant draws

struct Sample {
    double cpu, wall;
};

// One frame of `draw`; its wall time runs until the X server has shown it.
// The CPU time stops before that wait, so a wait made long by other
// processes does not charge this frame with the cost of being woken.
Sample timeFrame(FXApp& app, const std::function<void()>& draw) {
    const double cpu0 = processCpuMs(), wall0 = wallMs();
    draw();
    const double cpu1 = processCpuMs();
    app.flush(true);
    return {cpu1 - cpu0, wallMs() - wall0};
}

// Draws into `canvas` with its context current and the viewport on all of it, then presents.
void onCanvas(FXGLCanvas* canvas, const std::function<void()>& draw) {
    if (!canvas->makeCurrent()) return;
    glViewport(0, 0, canvas->getWidth(), canvas->getHeight());
    draw();
    canvas->swapBuffers();
    canvas->makeNonCurrent();
}

// F0: clear and present both canvases.
void clearFrame(PlimoWindow& window) {
    for (FXGLCanvas* canvas : {window.canvas, window.editCanvas})
        onCanvas(canvas, [] { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); });
}

// F1: clear, then one quad over the whole of each canvas, then present.
void quadFrame(PlimoWindow& window) {
    for (FXGLCanvas* canvas : {window.canvas, window.editCanvas}) {
        onCanvas(canvas, [] {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            glColor3f(QUAD_GREY, QUAD_GREY, QUAD_GREY);
            glBegin(GL_QUADS);
            glVertex2f(-1.0f, -1.0f);
            glVertex2f(1.0f, -1.0f);
            glVertex2f(1.0f, 1.0f);
            glVertex2f(-1.0f, 1.0f);
            glEnd();
        });
    }
}

// The simulation view's drawing, the window's own call (no spin), for
// compiling into a display list.
void drawViewGeometry(int width, int height) {
    drawSimulation(waveField, width, height, 0);
}

struct Variant {
    std::string name;
    std::function<void()> draw;
    std::vector<Sample> samples;
};

// Every variant once per round, the first one moving on by one each round.
void runRounds(FXApp& app, std::vector<Variant>& variants, int rounds) {
    const size_t count = variants.size();
    for (int round = -WARM_ROUNDS; round < rounds; ++round) {
        for (size_t k = 0; k < count; ++k) {
            Variant& variant = variants[(k + static_cast<size_t>(round + WARM_ROUNDS)) % count];
            const Sample sample = timeFrame(app, variant.draw);
            if (round >= 0) variant.samples.push_back(sample);
        }
    }
}

// Per round, the CPU time of `a` over that of `b`.
Spread ratioOf(const Variant& a, const Variant& b) {
    std::vector<double> ratios;
    for (size_t r = 0; r < a.samples.size(); ++r) ratios.push_back(a.samples[r].cpu / b.samples[r].cpu);
    return spreadOf(ratios);
}

Spread cpuOf(const Variant& v) {
    std::vector<double> values;
    for (const Sample& s : v.samples) values.push_back(s.cpu);
    return spreadOf(values);
}

Spread wallOf(const Variant& v) {
    std::vector<double> values;
    for (const Sample& s : v.samples) values.push_back(s.wall);
    return spreadOf(values);
}

void printRow(const Variant& v) {
    const Spread cpu = cpuOf(v), wall = wallOf(v);
    std::printf("  %-14s cpu %6.2f ms [%6.2f - %6.2f]  wall %6.2f ms [%6.2f - %6.2f]\n", v.name.c_str(), cpu.median,
                cpu.low, cpu.high, wall.median, wall.low, wall.high);
}

// All variants at one window size: the floors, the map, each view and its E.
void measureSize(FXApp& app, PlimoWindow& window, const Size& size, int rounds) {
    window.position(0, 0, size.width, size.height);
    settle(app);
    const int width = window.canvas->getWidth(), height = window.canvas->getHeight();

    std::vector<Variant> variants;
    variants.push_back({"F0", [&] { clearFrame(window); }, {}});
    variants.push_back({"F1", [&] { quadFrame(window); }, {}});
    FXEvent paint{};
    variants.push_back({"editor map", [&] {
                            window.handle(window.editCanvas, FXSEL(SEL_PAINT, PlimoWindow::ID_EDITCANVAS), &paint);
                        }, {}});
    window.canvas->makeCurrent();
    const GLuint firstList = glGenLists(static_cast<GLsizei>(VIEW_COUNT));
    for (size_t k = 0; k < VIEW_COUNT; ++k) {
        const ViewCase& view = VIEWS[k];
        selectView(view);
        const GLuint list = firstList + static_cast<GLuint>(k);
        glNewList(list, GL_COMPILE);
        drawViewGeometry(width, height);
        glEndList();
        variants.push_back({view.name, [&window, view] {
                                selectView(view);
                                window.redrawViews();
                            }, {}});
        variants.push_back({std::string(view.name) + " E", [&window, list] {
                                onCanvas(window.canvas, [list] { glCallList(list); });
                            }, {}});
    }
    window.canvas->makeNonCurrent();

    runRounds(app, variants, rounds);

    std::printf("window %dx%d (simulation view %dx%d, editor map %dx%d), %d rounds; median [min - max]\n",
                size.width, size.height, width, height, window.editCanvas->getWidth(),
                window.editCanvas->getHeight(), rounds);
    for (const Variant& v : variants) printRow(v);
    const Variant& f0 = variants[0];  // F0, F1 and the map come first, then each view and its E
    // Per round, then the ratio of the lowest CPU times: the cost of each
    // when nothing else got in its way, the steadiest figure under load.
    std::printf("  CPU ratios: per round median [min - max], (of the lowest times)\n"
                "                 x E                             x F0\n");
    auto printRatios = [&](const Variant& frame, const Variant* e) {
        std::printf("  %-14s", frame.name.c_str());
        if (e) {
            const Spread toE = ratioOf(frame, *e);
            std::printf(" %5.2f [%5.2f - %5.2f] (%5.2f)", toE.median, toE.low, toE.high,
                        cpuOf(frame).low / cpuOf(*e).low);
        } else {
            std::printf(" %29s", "");
        }
        const Spread toF0 = ratioOf(frame, f0);
        std::printf("   %5.2f [%5.2f - %5.2f] (%5.2f)\n", toF0.median, toF0.low, toF0.high,
                    cpuOf(frame).low / cpuOf(f0).low);
    };
    for (size_t k = 0; k < VIEW_COUNT; ++k) printRatios(variants[3 + 2 * k], &variants[4 + 2 * k]);
    printRatios(variants[1], nullptr);
    printRatios(variants[2], nullptr);
    window.canvas->makeCurrent();
    glDeleteLists(firstList, static_cast<GLsizei>(VIEW_COUNT));
    window.canvas->makeNonCurrent();
}

// Steps of the chore, each with its redraw, in the default view at the default size.
void measureSteps(FXApp& app, PlimoWindow& window, int rounds) {
    resetViewSettings();
    window.position(0, 0, DEFAULT_WIDTH, DEFAULT_HEIGHT);
    settle(app);
    std::vector<Variant> variants;
    variants.push_back({"step", [&] {
                            window.handle(&app, FXSEL(SEL_CHORE, PlimoWindow::ID_CHORE), nullptr);
                            app.removeChore(&window, PlimoWindow::ID_CHORE);
                        }, {}});
    runRounds(app, variants, rounds);
    const Spread cpu = cpuOf(variants[0]), wall = wallOf(variants[0]);
    std::printf("default view, %dx%d, %d steps: step and redraw cpu %.2f ms [%.2f - %.2f], wall %.2f ms "
                "[%.2f - %.2f]: %.0f steps per second (%.0f at the lowest wall time)\n",
                DEFAULT_WIDTH, DEFAULT_HEIGHT, rounds, cpu.median, cpu.low, cpu.high, wall.median, wall.low,
                wall.high, 1000.0 / wall.median, 1000.0 / wall.low);
}

}  // namespace

int main(int argc, char* argv[]) {
    Options options{DEFAULT_ROUNDS, 0, {}};
    if (!parseOptions(argc, argv, options, false)) {
        std::fprintf(stderr, "usage: %s [--rounds N] [--size WIDTHxHEIGHT]...\n", argv[0]);
        return 2;
    }
    PlimoApp app("Plimo", "Plimo Fox");  // the program's own event loop
    PlimoWindow* window = openMainWindow(app, argv);
    window->handle(window, FXSEL(SEL_COMMAND, PlimoWindow::ID_PAUSE), nullptr);
    window->tabBook->setCurrent(CONFIG_PAGE);
    settle(app);

    float phase = 0.0f;
    for (int k = 0; k < WARM_STEPS; ++k) {
        phase = nextSourcePhase(phase, timeStep);
        waveField.stepField(phase, timeStep, cellSpacingX, 1);
    }

    for (const Size& size : options.sizes) measureSize(app, *window, size, options.rounds);
    measureSteps(app, *window, options.rounds);
    return 0;
}
