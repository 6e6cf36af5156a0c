// A small seeded random generator for the monkey and stress tests.
#ifndef PLIMO_TESTS_RNG_H
#define PLIMO_TESTS_RNG_H

#include <cstdint>

/// A seeded generator with the same sequence on every platform (SplitMix64),
/// so a seed names one run of events.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    /// 0 ... n-1.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    /// lo ... hi, both included.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    /// True in `percent` cases of 100.
    bool chance(int percent) { return below(100) < percent; }

private:
    std::uint64_t state;
};

#endif
