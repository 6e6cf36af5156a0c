// A step and its frame allocate nothing: every C++ allocation between the
// marks below fails the test (the GL driver's first frames of a mode are let be).
#include "window_fixture.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The sanitizer build owns operator new; there the count is left to this build.
#ifndef __SANITIZE_ADDRESS__

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// Counts every C++ allocation of the test program while `counting` is set.
void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
// The replacement pair: what our operator new took from malloc goes back to free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
#pragma GCC diagnostic pop

namespace {

TEST_F(WindowTest, StepsAndFramesOfEveryViewAllocateNothing) {
    pause();
    const struct { int mode, checker, lines; } views[] = {
        {VIEW_3D, 0, 0}, {VIEW_3D, 1, 0}, {VIEW_3D, 0, 1}, {VIEW_LINES_2D, 0, 0}, {VIEW_FLAT_2D, 0, 0},
    };
    for (const auto& view : views) {
        viewMode = view.mode;
        checkerOn = view.checker;
        lines3dOn = view.lines;
        // The first frames of a mode make the GL driver compile its state.
        auto stepAndDraw = [&] {
            window->handle(testApp(), FXSEL(SEL_CHORE, PlimoWindow::ID_CHORE), nullptr);
            pause();
        };
        for (int k = 0; k < 3; ++k) stepAndDraw();
        allocations = 0;
        counting = true;
        stepAndDraw();
        counting = false;
        EXPECT_EQ(allocations, 0) << "view " << view.mode << " checker " << view.checker << " lines " << view.lines;
    }
}

}  // namespace

#endif
