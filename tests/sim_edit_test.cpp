// Editing the scene: lines, sources, clearing, and coordinates off the map.
#include "WaveField.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Grid indices of a cell, in the order cellAt takes them: i follows the x coordinate and j the y
// coordinate, as the markLine and pickIndex checks below show.
struct Cell { int i, j; };

// Scans i in the outer loop and j in the inner one, so the cells come out ordered by i and then j;
// HorizontalLineCoversTheRow relies on that order when it expects the column to equal k + 1.
std::vector<Cell> cellsWith(const WaveField& f, std::int32_t flag) {
    std::vector<Cell> cells;
    for (int i = 0; i < GRID_N; ++i)
        for (int j = 0; j < GRID_N; ++j)
            if (f.cellFlags[cellAt(i, j)] & flag) cells.push_back({i, j});
    return cells;
}

// Starts from the built-in scene, whose sources all lie off the edge, so after clearScene the
// field has no walls, sources or marks and every cell is at rest.
WaveField emptyField() {
    WaveField f;
    f.clearScene();
    return f;
}

// With equal ends every sample falls on the same point, so exactly one cell is marked, at the
// indices pickIndex gives for that point.
TEST(Line, BothEndsEqualSetsOneCell) {
    WaveField f = emptyField();
    f.markLine(0.3f, -0.4f, 0.3f, -0.4f);
    const auto cells = cellsWith(f, CELL_MARK);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].i, pickIndex(0.3f));
    EXPECT_EQ(cells[0].j, pickIndex(-0.4f));
}

// The line lies on y = 0, which is row 36. It runs from x = -1, which is column 1, to x = 0.99,
// which is column 70, so there is one wall per column, in ascending order.
TEST(Line, HorizontalLineCoversTheRow) {
    WaveField f = emptyField();
    f.addWallLine(-1.0f, 0.0f, 0.99f, 0.0f);
    const auto cells = cellsWith(f, CELL_WALL);
    ASSERT_EQ(cells.size(), 70u);
    for (std::size_t k = 0; k < cells.size(); ++k) {
        EXPECT_EQ(cells[k].i, static_cast<int>(k) + 1);
        EXPECT_EQ(cells[k].j, 36);
    }
}

// scratchPoint holds the last sample of the line. The sampling step is float 0.01 added up in
// double, so after 100 steps t stays just below 1. The last x is therefore a tiny negative value,
// not 0.
TEST(Line, TakesOneHundredAndOneSamplesEndingJustShortOfTheEnd) {
    WaveField f = emptyField();
    f.markLine(-1.0f, -1.0f, 0.0f, 0.0f);
    // The last sample is t = 100 * float(0.01) accumulated in double.
    double t = 0.0;
    for (int k = 0; k < 100; ++k) t += 0.01f;
    EXPECT_EQ(f.scratchPoint[0], static_cast<float>((1.0 - t) * -1.0f + t * 0.0f));
    EXPECT_LT(f.scratchPoint[0], 0.0f);
    EXPECT_GT(f.scratchPoint[0], -1e-6f);
    EXPECT_EQ(f.scratchPoint[2], 0.0f);
}

// The lines cover a diagonal, a steep line, a corner-to-corner line and a line drawn right to
// left, so gaps from rounding in either direction would show.
TEST(Line, DiagonalAndSteepLinesFormUnbrokenChains) {
    const struct { float x1, y1, x2, y2; } lines[] = {
        {-0.99f, -0.99f, 0.99f, 0.99f}, {-1.0f, 0.9f, 1.0f, -1.0f}, {0.2f, -1.0f, 0.25f, 1.0f},
        {-1.0f, -1.0f, 1.0f, 1.0f}, {0.9f, 0.1f, -0.95f, 0.3f},
    };
    for (const auto& l : lines) {
        WaveField f = emptyField();
        f.addWallLine(l.x1, l.y1, l.x2, l.y2);
        const auto cells = cellsWith(f, CELL_WALL);
        // Walk the chain from the start cell; every set cell must be reached
        // through neighbours sharing an edge or a corner.
        std::vector<bool> seen(GRID_CELLS, false);
        // Flood fill from the start cell over the eight neighbours of each cell, reaching only
        // cells that carry the wall bit.
        std::vector<Cell> stack{{mapCell(l.x1), mapCell(l.y1)}};
        seen[cellAt(stack[0].i, stack[0].j)] = true;
        std::size_t reached = 0;
        while (!stack.empty()) {
            const Cell c = stack.back();
            stack.pop_back();
            ++reached;
            for (int di = -1; di <= 1; ++di)
                for (int dj = -1; dj <= 1; ++dj) {
                    const int i = c.i + di, j = c.j + dj;
                    // Neighbours off the grid are skipped, so cells on the grid edge can be
                    // visited safely.
                    if (i < 0 || j < 0 || i >= GRID_N || j >= GRID_N) continue;
                    const int at = cellAt(i, j);
                    if ((f.cellFlags[at] & CELL_WALL) && !seen[at]) {
                        seen[at] = true;
                        stack.push_back({i, j});
                    }
                }
        }
        // Each wall cell is counted at most once because of seen, so equality means no wall cell
        // is cut off from the chain.
        EXPECT_EQ(reached, cells.size()) << l.x1 << "," << l.y1 << " to " << l.x2 << "," << l.y2;
        EXPECT_TRUE(f.cellFlags[cellAt(mapCell(l.x2), mapCell(l.y2))] & CELL_WALL) << "the end cell is set";
    }
}

// The built-in scene has 135 walls. Marking a full row adds 70 marks and leaves the wall count
// unchanged, and clearMarks removes only the mark bit.
TEST(Line, MarksAndWallsAreIndependentBits) {
    WaveField f;
    f.markLine(-1.0f, 0.5f, 1.0f, 0.5f);
    EXPECT_EQ(f.countFlag(CELL_MARK), 70);
    EXPECT_EQ(f.countFlag(CELL_WALL), 135);
    f.clearMarks();
    EXPECT_EQ(f.countFlag(CELL_MARK), 0);
    EXPECT_EQ(f.countFlag(CELL_WALL), 135);
}

// Coordinates off the map are clamped onto its edge; NaN is skipped; nothing
// outside the arrays is ever touched (the sanitizer build checks that too).
TEST(OffTheMap, EdgesReachTheEdgeCellsAndNaNIsSkipped) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::nanf("");
    WaveField f = emptyField();
    // mapCell clamps 1.0 to cell 70, although pickIndex gives 71 there, so the corner source lands
    // on (70, 70).
    f.toggleSource(1.0f, 1.0f);
    EXPECT_TRUE(f.cellFlags[cellAt(70, 70)] & CELL_SOURCE);
    f.toggleSource(-5.0f, inf);
    EXPECT_TRUE(f.cellFlags[cellAt(1, 70)] & CELL_SOURCE);
    // A NaN in either coordinate toggles nothing, so only the two clamped sources are counted.
    f.toggleSource(nan, 0.0f);
    f.toggleSource(0.0f, nan);
    EXPECT_EQ(f.countFlag(CELL_SOURCE), 2);

    // The top edge y = 1 reaches row 70; far-off ends land on the edge cells.
    WaveField g = emptyField();
    g.addWallLine(-1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(cellsWith(g, CELL_WALL).size(), 70u);
    // The wider line's ends clamp onto the edge cells, so it adds no cells and stays on row 70.
    g.addWallLine(-3.0f, 1.0f, 3.0f, 1.0f);
    const auto top = cellsWith(g, CELL_WALL);
    EXPECT_EQ(top.size(), 70u);
    for (const Cell& c : top) EXPECT_EQ(c.j, 70);

    WaveField h = emptyField();
    // Every sample of this line has a NaN x, since NaN times any t stays NaN, so no wall is set.
    h.addWallLine(nan, 0.0f, 0.5f, 0.0f);
    h.markLine(0.0f, 0.0f, inf, -inf);  // infinite ends give NaN samples after t = 0
    EXPECT_EQ(h.countFlag(CELL_WALL), 0);
    // Only the sample at t = 0 is finite, so at most one cell is marked.
    EXPECT_LE(h.countFlag(CELL_MARK), 1);
}

TEST(Source, ToggleTwiceRestoresAndKeepsOtherBits) {
    WaveField f;
    WaveField before = f;
    f.toggleSource(0.1f, 0.2f);
    f.toggleSource(0.1f, 0.2f);
    EXPECT_EQ(std::memcmp(f.cellFlags, before.cellFlags, sizeof f.cellFlags), 0);

    // Cell (1, 30) is a wall of the built-in scene: it becomes wall and source.
    const float x = -1.0f + 0.5f / 35.0f, y = -1.0f + 29.5f / 35.0f;
    f.toggleSource(x, y);
    EXPECT_EQ(f.cellFlags[cellAt(1, 30)], CELL_WALL | CELL_SOURCE);
    // The wall pass runs after the source pass, so a wall that is also a source keeps a
    // displacement of 0.
    f.stepField(1.0f, timeStep, cellSpacingX, 1);
    EXPECT_EQ(f.displacement[cellAt(1, 30)], 0.0f);
}

TEST(Clear, SceneKeepsMarksAndEdgeSourcesSourcesKeepMotion) {
    WaveField f;
    // Thirty driven steps give the field some motion, so the clears below can be checked for
    // keeping or zeroing it.
    for (int k = 0; k < 30; ++k) f.stepField(0.2f * k, timeStep, cellSpacingX, 1);
    // Index 70 and index 0 lie outside the interior, so these two sources survive both clears,
    // while the four built-in ones do not.
    f.cellFlags[cellAt(70, 20)] |= CELL_SOURCE;
    f.cellFlags[cellAt(0, 40)] |= CELL_SOURCE;
    f.markLine(-0.5f, -0.5f, 0.5f, -0.5f);
    const int marks = f.countFlag(CELL_MARK);

    WaveField sourcesOnly = f;
    // clearSources removes only the interior source bits and leaves the motion and the walls
    // untouched.
    sourcesOnly.clearSources();
    EXPECT_EQ(sourcesOnly.countFlag(CELL_SOURCE), 2);
    EXPECT_EQ(std::memcmp(sourcesOnly.displacement, f.displacement, sizeof f.displacement), 0);
    EXPECT_EQ(std::memcmp(sourcesOnly.velocity, f.velocity, sizeof f.velocity), 0);
    EXPECT_EQ(sourcesOnly.countFlag(CELL_WALL), 135);

    // clearScene zeroes all motion and removes the walls and interior sources, but keeps the edge
    // sources and every mark.
    f.clearScene();
    for (int at = 0; at < GRID_CELLS; ++at) {
        ASSERT_EQ(f.displacement[at], 0.0f);
        ASSERT_EQ(f.velocity[at], 0.0f);
    }
    EXPECT_EQ(f.countFlag(CELL_WALL), 0);
    EXPECT_EQ(f.countFlag(CELL_SOURCE), 2);
    EXPECT_TRUE(f.cellFlags[cellAt(70, 20)] & CELL_SOURCE);
    EXPECT_EQ(f.countFlag(CELL_MARK), marks);
}

}  // namespace
