// The swap interval each canvas asks for, and what the driver makes of it;
// first, how the driver's list of extensions is read.
// CTest runs this suite twice: on the test display as it is (Mesa's software
// driver under Xvfb offers no swap control), and with the 60 Hz stand-in
// preloaded (tests/support/SwapStandIn.cpp), which plays the drivers that
// offer one, two or all three of GLX's and holds the view's swaps to its ticks.
#include "ExtensionList.h"
#include "Platform.h"
#include "PlimoWindow.h"
#include "TestApp.h"
#include "ViewSettings.h"
#include "WaveField.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>

// Last: X's macros (None, Bool) would break the headers above.
#include <GL/glx.h>

#ifndef GLX_SWAP_INTERVAL_EXT
#define GLX_SWAP_INTERVAL_EXT 0x20F1
#endif

namespace {

constexpr FXuint STEP_WAIT_MS = 20000;  ///< for steps at 60 a second on a loaded machine
constexpr FXuint HELD_STEPS = 30;       ///< half a second of steps at 60 Hz

// The stand-in's ticks per second when it is preloaded; 0 otherwise.
double standInHz() {
    using Rate = double (*)();
    auto rate = reinterpret_cast<Rate>(dlsym(RTLD_DEFAULT, "plimoSwapStandInHz"));
    return rate ? rate() : 0.0;
}

// "none" for a null extension name.
std::string nameOf(const char* extension) { return extension ? extension : "none"; }

class SwapIntervalTest : public ::testing::Test {
protected:
    PlimoWindow* window = nullptr;
    std::string printed;  ///< what building and creating the window wrote to standard error

    // A main window over a fresh field, created and shown; what it printed kept.
    void open() {
        waveField = WaveField();
        resetViewSettings();
        sourcePhase = 0.0f;
        DiagnosticCapture capture;
        window = new PlimoWindow(testApp());
        window->create();
        drainEvents();
        printed = capture.finish();
    }

    void close() {
        delete window;
        window = nullptr;
        drainEvents();
    }

    void TearDown() override {
        if (window) close();
        unsetenv("PLIMO_STANDIN_OFFER");
        unsetenv("PLIMO_STANDIN_ONE_INTERVAL");
    }

    // The interval the stand-in keeps for `canvas`'s window.
    static int heldInterval(FXGLCanvas* canvas) {
        unsigned int value = 0;
        glXQueryDrawable(static_cast<Display*>(testApp()->getDisplay()), canvas->id(), GLX_SWAP_INTERVAL_EXT, &value);
        return static_cast<int>(value);
    }
};

// An extension counts only as a whole word: a driver listing only the tear
// variant has no glXSwapIntervalEXT to call (its stub would crash).
TEST(ExtensionList, NamesCountOnlyAsWholeWords) {
    struct Row {
        const char* list;
        bool listed;
    };
    const Row rows[] = {
        {"GLX_EXT_swap_control", true},
        {"GLX_ARB_create_context GLX_EXT_swap_control GLX_SGI_swap_control", true},
        {"GLX_ARB_create_context GLX_EXT_swap_control", true},
        {"GLX_EXT_swap_control_tear GLX_SGI_swap_control", false},
        {"GLX_EXT_swap_control_tear GLX_EXT_swap_control ", true},
        {"XGLX_EXT_swap_control", false},
        {"", false},
        {nullptr, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(extensionListed(row.list, "GLX_EXT_swap_control"), row.listed) << (row.list ? row.list : "null");
}

// Whatever the driver: nothing is printed, and where the driver reads the
// interval back the view's is 1. The answers go to the log.
TEST_F(SwapIntervalTest, EachCanvasAsksWithoutAWordAndTheViewReadsBackOne) {
    open();
    EXPECT_EQ(printed, "");
    for (const auto& [name, answer, asked] : {std::make_tuple("view", window->viewSwapInterval, 1),
                                              std::make_tuple("map", window->mapSwapInterval, 0)}) {
        std::printf("%s: asked %d through %s, read back %d\n", name, asked, nameOf(answer.extension).c_str(),
                    answer.readBack);
        if (!answer.extension) {
            EXPECT_EQ(answer.readBack, -1) << name;
        }
    }
    if (window->viewSwapInterval.readBack >= 0) {
        EXPECT_EQ(window->viewSwapInterval.readBack, 1);
    }
}

// Each kind of driver, played by the stand-in: the first of EXT, MESA and
// SGI offered takes each request; SGI cannot take the map's 0 nor read back;
// with none the program asks nothing. Where the driver keeps one interval for
// the whole process, the view's request comes last and holds.
TEST_F(SwapIntervalTest, TheFirstExtensionOfferedTakesEachRequest) {
    if (standInHz() == 0.0) GTEST_SKIP() << "needs the display stand-in preloaded";
    const char* const ALL = "GLX_EXT_swap_control GLX_MESA_swap_control GLX_SGI_swap_control";
    struct Row {
        const char* offered;
        bool oneInterval;          ///< the driver keeps one interval for the whole process
        SwapIntervalAnswer view, map;
        int viewHeld, mapHeld;     ///< what the stand-in then holds each canvas's swaps to
    };
    const Row rows[] = {
        {ALL, false, {"GLX_EXT_swap_control", 1}, {"GLX_EXT_swap_control", 0}, 1, 0},
        {"GLX_MESA_swap_control GLX_SGI_swap_control", false,
         {"GLX_MESA_swap_control", 1}, {"GLX_MESA_swap_control", 0}, 1, 0},
        {"GLX_SGI_swap_control", false, {"GLX_SGI_swap_control", -1}, {nullptr, -1}, 1, 0},
        {"", false, {nullptr, -1}, {nullptr, -1}, 0, 0},
        {ALL, true, {"GLX_EXT_swap_control", 1}, {"GLX_EXT_swap_control", 1}, 1, 1},
    };
    for (const Row& row : rows) {
        setenv("PLIMO_STANDIN_OFFER", row.offered, 1);
        if (row.oneInterval) setenv("PLIMO_STANDIN_ONE_INTERVAL", "1", 1);
        open();
        const std::string driver = std::string(row.offered) + (row.oneInterval ? ", one interval" : "");
        EXPECT_EQ(printed, "") << driver;
        EXPECT_EQ(nameOf(window->viewSwapInterval.extension), nameOf(row.view.extension)) << driver;
        EXPECT_EQ(window->viewSwapInterval.readBack, row.view.readBack) << driver;
        EXPECT_EQ(nameOf(window->mapSwapInterval.extension), nameOf(row.map.extension)) << driver;
        EXPECT_EQ(window->mapSwapInterval.readBack, row.map.readBack) << driver;
        EXPECT_EQ(heldInterval(window->canvas), row.viewHeld) << driver;
        EXPECT_EQ(heldInterval(window->editCanvas), row.mapHeld) << driver;
        close();
        unsetenv("PLIMO_STANDIN_ONE_INTERVAL");
    }
}

// On a display that waits for each refresh the steps go no faster than it
// refreshes: each step's frame waits for a tick of its own. (A lower bound on
// the time: load can only make it longer.)
TEST_F(SwapIntervalTest, OnADisplayThatWaitsTheStepsKeepItsPace) {
    const double hz = standInHz();
    if (hz == 0.0) GTEST_SKIP() << "needs the display stand-in preloaded";
    open();
    const FXuint first = window->viewFrames + 1;
    ASSERT_TRUE(runEventLoopUntil([&] { return window->viewFrames >= first; }, STEP_WAIT_MS));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(runEventLoopUntil([&] { return window->viewFrames >= first + HELD_STEPS; }, STEP_WAIT_MS));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Each frame returns at a tick after the one before; allow for the
    // clock's reading a little before the tick itself.
    EXPECT_GE(seconds, (HELD_STEPS - 0.5) / hz);
}

}  // namespace
