// The time step: its first steps, its stencil, the order of its passes, and a
// pinned long run that catches any change of order, precision or flags.
#include "WaveField.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr float PHASE = 0.5f;

// A field with no walls or sources, at rest.
WaveField emptyField() {
    WaveField f;
    f.clearScene();
    return f;
}

bool inBorderStrip(int i, int j) {
    auto edge = [](int k) { return k <= 2 || k >= 68; };
    return edge(i) || edge(j);
}

TEST(Step, FirstStepFromRestDrivesOnlyTheSources) {
    WaveField f;
    f.stepField(PHASE, timeStep, cellSpacingX, 1);
    const float driven = static_cast<float>(0.1 * std::sin(static_cast<double>(PHASE)));
    for (int i = 0; i < GRID_N; ++i)
        for (int j = 0; j < GRID_N; ++j) {
            const int at = cellAt(i, j);
            ASSERT_EQ(f.velocity[at], 0.0f);
            const bool source = f.cellFlags[at] & CELL_SOURCE;
            ASSERT_EQ(f.displacement[at], source ? driven : 0.0f) << i << "," << j;
        }
    // Only the second step moves the neighbours.
    f.stepField(PHASE, timeStep, cellSpacingX, 1);
    EXPECT_GT(f.velocity[cellAt(33, 16)], 0.0f);
}

TEST(Step, SingleDisplacedCellSpreadsWithEdgeAndDiagonalWeights) {
    WaveField f = emptyField();
    const int i = 35, j = 35;
    const float u0 = 0.25f;
    f.displacement[cellAt(i, j)] = u0;
    f.stepField(0.0f, timeStep, cellSpacingX, 0);

    const double h2 = static_cast<double>(cellSpacingX) * cellSpacingX;
    auto increment = [&](double laplacian) {
        return static_cast<float>(0.0f + ((laplacian * 2.5) * static_cast<double>(timeStep)) / h2);
    };
    const double u = u0;
    const float centre = increment((0.0 - 4.0 * u) * 0.667 + (0.0 - 4.0 * u) * 0.333);
    const float edge = increment((u - 0.0) * 0.667 + (0.0 - 0.0) * 0.333);
    const float diagonal = increment((0.0 - 0.0) * 0.667 + (u - 0.0) * 0.333);

    EXPECT_EQ(f.velocity[cellAt(i, j)], centre);
    for (auto [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        EXPECT_EQ(f.velocity[cellAt(i + di, j + dj)], edge) << di << "," << dj;
    for (auto [di, dj] : {std::pair{1, 1}, {1, -1}, {-1, -1}, {-1, 1}})
        EXPECT_EQ(f.velocity[cellAt(i + di, j + dj)], diagonal) << di << "," << dj;
    EXPECT_EQ(f.velocity[cellAt(i + 2, j)], 0.0f);
    // Displacement follows the new velocity (semi-implicit Euler).
    EXPECT_EQ(f.displacement[cellAt(i + 1, j)], static_cast<float>(0.0f + static_cast<double>(timeStep) * edge));
    EXPECT_EQ(f.displacement[cellAt(i, j)], static_cast<float>(u0 + static_cast<double>(timeStep) * centre));
}

TEST(Step, SourcesThenWallsThenBorder) {
    WaveField f = emptyField();
    const int wallSource = cellAt(20, 20), plainSource = cellAt(40, 40);
    const int edgeSource = cellAt(70, 40), borderSource = cellAt(2, 40);
    f.cellFlags[wallSource] = CELL_WALL | CELL_SOURCE;
    f.cellFlags[plainSource] = CELL_SOURCE;
    f.cellFlags[edgeSource] = CELL_SOURCE;
    f.cellFlags[borderSource] = CELL_SOURCE;
    f.displacement[cellAt(30, 30)] = 0.3f;  // something to spread into the border
    f.velocity[cellAt(0, 0)] = 1.0f;

    f.stepField(1.0f, timeStep, cellSpacingX, 1);
    EXPECT_EQ(f.displacement[wallSource], 0.0f) << "the wall pass runs after the source pass";
    EXPECT_EQ(f.displacement[plainSource], static_cast<float>(0.1 * std::sin(1.0)));
    EXPECT_EQ(f.displacement[edgeSource], 0.0f) << "index 70 is outside the interior";
    EXPECT_EQ(f.displacement[borderSource], 0.0f) << "the border pass runs last";
    for (int k = 0; k < 20; ++k) f.stepField(1.0f + k, timeStep, cellSpacingX, 1);
    for (int i = 0; i < GRID_N; ++i)
        for (int j = 0; j < GRID_N; ++j)
            if (inBorderStrip(i, j)) {
                ASSERT_EQ(f.displacement[cellAt(i, j)], 0.0f) << i << "," << j;
                ASSERT_EQ(f.velocity[cellAt(i, j)], 0.0f) << i << "," << j;
            }
}

TEST(Step, WithoutPulsationSourcesEvolveLikeAnyCell) {
    WaveField withSource = emptyField(), without = emptyField();
    withSource.cellFlags[cellAt(35, 35)] = CELL_SOURCE;
    for (WaveField* f : {&withSource, &without}) {
        f->displacement[cellAt(34, 35)] = 0.2f;
        for (int k = 0; k < 10; ++k) f->stepField(0.7f * k, timeStep, cellSpacingX, 0);
    }
    EXPECT_EQ(std::memcmp(withSource.displacement, without.displacement, sizeof without.displacement), 0);
    EXPECT_EQ(std::memcmp(withSource.velocity, without.velocity, sizeof without.velocity), 0);
}

TEST(Clock, PhaseAdvancesEightDegreesInFloat) {
    EXPECT_EQ(nextSourcePhase(0.0f, 0.8f), static_cast<float>(0.8f * 10 * 0.017453292519943295));
    EXPECT_NEAR(nextSourcePhase(0.0f, 0.8f), 0.13962634, 1e-7);
    EXPECT_GT(nextSourcePhase(100.0f, 0.8f), 100.0f) << "a small phase is not reduced";
}

// The phase after 50,000 steps from 0, recorded from the clock before it took
// whole turns off: every run that short must see the very same phases.
constexpr float PHASE_AFTER_50000_STEPS = 0x1.b4654cp+12f;  // 6982.331 rad

TEST(Clock, FirstFiftyThousandPhasesAreTheUnreducedSums) {
    float phase = 0.0f;
    for (int k = 0; k < 50000; ++k) {
        const float next = nextSourcePhase(phase, timeStep);
        ASSERT_GT(next, phase) << "reduced at step " << k + 1;
        phase = next;
    }
    EXPECT_EQ(phase, PHASE_AFTER_50000_STEPS);
}

// 10^8 steps, days of a program left running: from step 50,000 on, every
// stretch of 10,000 steps advances 8 degrees per step on average (modulo whole
// turns) to 0.1 %, and no single step stalls or jumps.
TEST(Clock, KeepsEightDegreesPerStepInRunsOfAnyLength) {
    constexpr long STEPS = 100000000;
    constexpr long STRETCH = 10000;
    constexpr long EXACT_STEPS = 50000;
    constexpr double TURN = 6.283185307179586;
    constexpr double STEP = 8.0 * 0.017453292519943295;  // radians
    constexpr double STRETCH_TOLERANCE = 0.001 * STEP;
    constexpr double STEP_TOLERANCE = 0.01 * STEP;
    // Unwrapped phase at the last STRETCH steps, as a ring.
    std::vector<double> unwrapped(STRETCH, 0.0);
    double total = 0.0;  // unwrapped phase now
    float phase = 0.0f;
    double worstStretch = 0.0, worstStep = 0.0;
    long worstStretchEnd = 0, worstStepAt = 0;
    for (long n = 1; n <= STEPS; ++n) {
        const float next = nextSourcePhase(phase, timeStep);
        double advance = static_cast<double>(next) - static_cast<double>(phase);
        if (advance < 0.0) advance = std::remainder(advance, TURN);  // whole turns taken off
        phase = next;
        total += advance;
        if (std::fabs(advance - STEP) > worstStep) worstStep = std::fabs(advance - STEP), worstStepAt = n;
        double& then = unwrapped[n % STRETCH];  // the unwrapped phase STRETCH steps ago
        if (n - STRETCH >= EXACT_STEPS) {
            const double error = std::fabs((total - then) / STRETCH - STEP);
            if (error > worstStretch) worstStretch = error, worstStretchEnd = n;
        }
        then = total;
    }
    EXPECT_LE(worstStretch, STRETCH_TOLERANCE) << "worst stretch ends at step " << worstStretchEnd;
    EXPECT_LE(worstStep, STEP_TOLERANCE) << "worst step " << worstStepAt;
    EXPECT_LT(phase, 8192.0f + 1.0f) << "the phase stays small";
    std::printf("worst stretch off by %.4f %%, worst step by %.4f %%\n", 100.0 * worstStretch / STEP,
                100.0 * worstStep / STEP);
}

// FNV-1a over the bytes of the three arrays.
std::uint64_t checksum(const WaveField& f) {
    std::uint64_t hash = 1469598103934665603ull;
    auto mix = [&](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t k = 0; k < size; ++k) hash = (hash ^ bytes[k]) * 1099511628211ull;
    };
    mix(f.displacement, sizeof f.displacement);
    mix(f.velocity, sizeof f.velocity);
    mix(f.cellFlags, sizeof f.cellFlags);
    return hash;
}

// Recorded from this implementation; any change to the order of operations,
// the precision or the compiler's floating-point flags moves it.
constexpr std::uint64_t THOUSAND_STEPS_CHECKSUM = 0xf75ef484d2b3e257ull;

TEST(Step, ThousandStepsOfTheBuiltInSceneArePinned) {
    WaveField f;
    float phase = 0.0f;
    for (int k = 0; k < 1000; ++k) {
        phase = nextSourcePhase(phase, timeStep);
        f.stepField(phase, timeStep, cellSpacingX, 1);
    }
    EXPECT_EQ(checksum(f), THOUSAND_STEPS_CHECKSUM) << std::hex << checksum(f);
    EXPECT_NEAR(phase, 1000 * 0.13962634, 1e-2);
}

// The source phase grows to 8192 rad before whole turns are taken off it, so
// a long lesson feeds the sine arguments where C libraries differ most
// (mingw-w64's by far): the source heights of ten million steps, about twelve
// hours of running, are pinned too.
constexpr double SOURCE_HEIGHT_PER_SINE = 0.1;  // the step's amplitude
constexpr long LONG_RUN_STEPS = 10'000'000;
constexpr std::uint64_t LONG_RUN_HEIGHTS_CHECKSUM = 0xd304a868148ac95dull;

TEST(Step, SourceHeightsOfTenMillionStepsArePinned) {
    std::uint64_t hash = 1469598103934665603ull;
    float phase = 0.0f;
    for (long k = 0; k < LONG_RUN_STEPS; ++k) {
        phase = nextSourcePhase(phase, timeStep);
        const float height = static_cast<float>(SOURCE_HEIGHT_PER_SINE * std::sin(static_cast<double>(phase)));
        std::uint32_t bits;
        std::memcpy(&bits, &height, sizeof bits);
        hash = (hash ^ bits) * 1099511628211ull;
    }
    EXPECT_EQ(hash, LONG_RUN_HEIGHTS_CHECKSUM) << std::hex << hash;
}

}  // namespace
