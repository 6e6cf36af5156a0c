// sin() for the Windows build, replacing mingw-w64's, so that the field computes
// the same bits as on Linux. Theirs runs the x87 fsin instruction on the whole
// argument, whose reduction by a 66-bit pi drifts from the true sine as the
// argument grows, and the source phase grows to 8192 rad before whole turns
// are taken off it (nextSourcePhase): measured over the first 10 million
// steps, their sine differed from glibc's in 91 % of the steps and the source
// height (a float) in 3, first at step 6,491,543. Here the
// argument is reduced in extended precision with a 136-bit pi and only the
// remainder, at most pi/4, goes to the x87: the sine then differed in 0.13 % of
// the steps (by the last bit of a double) and the height in none.
#include <cmath>

namespace {

/// Pi/2 in four 34-bit pieces: k * piece is exact in a long double for |k| < 2^30.
constexpr long double HALF_PI_1 = 0x3243f6a88p-33L;
constexpr long double HALF_PI_2 = 0x2168c234cp-67L;
constexpr long double HALF_PI_3 = 0x2633145c0p-102L;
constexpr long double HALF_PI_4 = 0x3707344a4p-137L;
constexpr long double TWO_OVER_PI = 0.636619772367581343075535053490057448L;
/// Largest |x| reduced here: beyond it k * piece would round.
constexpr long double REDUCTION_LIMIT = 0x1p30L;
constexpr long double QUARTER_PI = 0.785398163397448309615660845819875721L;

}  // namespace

// The sine of x in radians; NaN for infinities and NaN, as C requires.
extern "C" double sin(double x) {
    const long double arg = x;
    if (!std::isfinite(x)) return x - x;
    if (fabsl(arg) <= QUARTER_PI || fabsl(arg) >= REDUCTION_LIMIT) return static_cast<double>(sinl(arg));
    const long double k = nearbyintl(arg * TWO_OVER_PI);
    const long double r = (((arg - k * HALF_PI_1) - k * HALF_PI_2) - k * HALF_PI_3) - k * HALF_PI_4;
    switch (static_cast<long long>(k) & 3) {
    case 0: return static_cast<double>(sinl(r));
    case 1: return static_cast<double>(cosl(r));
    case 2: return static_cast<double>(-sinl(r));
    default: return static_cast<double>(-cosl(r));
    }
}
