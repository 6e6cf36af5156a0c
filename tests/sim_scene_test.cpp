// The built-in scene, the simulation values and the pick mapping.
#include "WaveField.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// True when cell (i, j) carries the wall bit, whatever other bits it has.
bool isWall(const WaveField& f, int i, int j) { return f.cellFlags[cellAt(i, j)] & CELL_WALL; }

// The four sources form the 2 × 2 block at columns 34–35, rows 16–17, and no cell carries any bit
// other than wall or source.
TEST(BuiltInScene, CountsWallsSourcesAndRest) {
    const WaveField f;
    EXPECT_EQ(f.countFlag(CELL_WALL), 135);
    EXPECT_EQ(f.countFlag(CELL_SOURCE), 4);
    EXPECT_EQ(f.countFlag(CELL_MARK), 0);
    for (int at = 0; at < GRID_CELLS; ++at) {
        ASSERT_EQ(f.displacement[at], 0.0f);
        ASSERT_EQ(f.velocity[at], 0.0f);
        ASSERT_EQ(f.cellFlags[at] & ~(CELL_WALL | CELL_SOURCE), 0);
    }
    for (int i : {34, 35})
        for (int j : {16, 17}) EXPECT_TRUE(f.cellFlags[cellAt(i, j)] & CELL_SOURCE) << i << "," << j;
}

// Row 30 has one three-cell slit at columns 34–36. Row 55 has two two-cell slits at 26–27 and
// 43–44. The edge columns 0 and 70 are wall on both rows.
TEST(BuiltInScene, SlitsAreOpenAndFlankedByWall) {
    const WaveField f;
    struct Case { int i, j; bool wall; };
    const Case cases[] = {
        {33, 30, true}, {34, 30, false}, {35, 30, false}, {36, 30, false}, {37, 30, true},
        {25, 55, true}, {26, 55, false}, {27, 55, false}, {28, 55, true},
        {42, 55, true}, {43, 55, false}, {44, 55, false}, {45, 55, true},
        {0, 30, true},  {70, 30, true},  {0, 55, true},   {70, 55, true},
    };
    for (const Case& c : cases) EXPECT_EQ(isWall(f, c.i, c.j), c.wall) << c.i << "," << c.j;
}

TEST(BuiltInScene, ProcessWideFieldAndValuesStartAsBuiltIn) {
    EXPECT_EQ(waveField.countFlag(CELL_WALL), 135);
    EXPECT_EQ(timeStep, 0.8f);
    EXPECT_EQ(sourcePhase, 0.0f);
    // The spacing is the single-precision product, not 600/70 in double.
    volatile float side = 600.0f, inverse = 0.014285714f;
    const float product = side * inverse;
    EXPECT_EQ(cellSpacingX, product);
    EXPECT_NE(static_cast<double>(cellSpacingX), 600.0 / 70.0);
    EXPECT_NEAR(cellSpacingX, 8.5714283, 1e-6);
}

// For example, 0.5 maps to 53. 1.0 maps to 71, one past the value just below it, so pickIndex does
// not clamp.
TEST(PickMapping, MapsCoordinatesToIndices) {
    const struct { float c; int index; } table[] = {
        {-1.0f, 1}, {-0.99f, 1}, {-0.97f, 2}, {0.0f, 36}, {0.5f, 53}, {0.99f, 70}, {1.0f, 71},
        {std::nextafter(1.0f, 0.0f), 70}, {-0.94f, 3}, {-0.5f, 18},
    };
    for (const auto& row : table) EXPECT_EQ(pickIndex(row.c), row.index) << row.c;
}

// mapCell keeps every result within 1 to 70, even for infinities and huge values, and returns
// NO_CELL only for NaN.
TEST(PickMapping, SafeMappingClampsEdgesAndRejectsNaN) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct { float c; int cell; } table[] = {
        {1.0f, 70}, {1.5f, 70}, {inf, 70}, {1e30f, 70},
        {-1.0f, 1}, {-1.02f, 1}, {-1.5f, 1}, {-inf, 1}, {-1e30f, 1},
        {0.0f, 36}, {std::nanf(""), NO_CELL},
    };
    for (const auto& row : table) EXPECT_EQ(mapCell(row.c), row.cell) << row.c;
}

}  // namespace
