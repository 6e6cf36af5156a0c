// What the C++ drivers of the stress tests share: a failed check, and the
// clock they time the program's answers by.
#ifndef PLIMO_TESTS_SUPPORT_CHECK_H
#define PLIMO_TESTS_SUPPORT_CHECK_H

#include <chrono>
#include <stdexcept>
#include <thread>

/// A failed check: what was expected, said in the test's words.
struct CheckFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using Clock = std::chrono::steady_clock;

/// Milliseconds since `start`.
inline long msSince(Clock::time_point start) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

/// Sleeps `ms` milliseconds.
inline void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

#endif
