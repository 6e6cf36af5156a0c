// The editor map drawn into a real canvas: what the cell walk and the drag
// preview emit, and which pixels show which cell.
#include "Feedback.h"
#include "GlProbe.h"
#include "Renderers.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

/// A square map two pixels per cell step: a cell's point is 4 pixels wide.
constexpr int SIDE = 140;
constexpr int STEP_PX = 2;
constexpr int MAP_CELLS = 70;

constexpr float ORANGE[] = {0.8f, 0.5f, 0.2f};
constexpr float BROWN[] = {0.3f, 0.2f, 0.1f};
constexpr float YELLOW[] = {1.0f, 1.0f, 0.0f};
constexpr float DRAG[] = {0.9f, 0.6f, 0.4f};

bool is(const FeedbackVertex& v, const float* rgb) { return hasColour(v, rgb[0], rgb[1], rgb[2]); }

/// A colour as it shows in 8-bit pixels.
Pixel toPixel(const float* rgb) {
    auto channel = [](float c) { return static_cast<int>(c * 255.0f + 0.5f); };
    return Pixel{channel(rgb[0]), channel(rgb[1]), channel(rgb[2])};
}

bool near(const Pixel& p, const Pixel& q) {
    return std::abs(p.r - q.r) <= 1 && std::abs(p.g - q.g) <= 1 && std::abs(p.b - q.b) <= 1;
}

// The editor context as the program has it: identity matrices, no depth test.
class EditorMapTest : public ::testing::Test {
protected:
    GlProbe probe{SIDE, SIDE};
    std::unique_ptr<WaveField> field = std::make_unique<WaveField>();

    void SetUp() override { probe.makeCurrent(); }
    void TearDown() override { probe.makeNonCurrent(); }
};

TEST_F(EditorMapTest, CellsAndSourcesArePointsInTheirColoursAtTheirPlaces) {
    field->cellFlags[cellAt(10, 30)] |= CELL_SOURCE;  // a source on a wall
    const auto cells = captureFeedback([&] { drawEditorCells(*field, SIDE, SIDE); });

    ASSERT_EQ(cells.size(), 4900u);
    int orange = 0;
    for (size_t k = 0; k < cells.size(); ++k) {
        // Walk order: bottom row first, left to right; cell (1, 1) on the bottom-left corner.
        const int a = static_cast<int>(k) % MAP_CELLS + 1, b = static_cast<int>(k) / MAP_CELLS + 1;
        ASSERT_EQ(cells[k].kind, FeedbackKind::Point);
        const FeedbackVertex& v = cells[k].vertices[0];
        EXPECT_NEAR(v.x, (a - 1) * STEP_PX, 1e-3) << "cell " << a << ", " << b;
        EXPECT_NEAR(v.y, (b - 1) * STEP_PX, 1e-3) << "cell " << a << ", " << b;
        const bool wall = field->cellFlags[cellAt(a, b)] & CELL_WALL;
        EXPECT_TRUE(is(v, wall ? ORANGE : BROWN)) << "cell " << a << ", " << b;
        orange += wall;
    }
    EXPECT_EQ(orange, 67 + 66);  // both built-in walls across the map, minus their openings

    GLfloat size = 0;
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_FLOAT_EQ(size, 2.0f * STEP_PX);

    const auto sources = captureFeedback([&] { drawSources(*field, SIDE, SIDE); });
    const struct { int a, b; } expected[] = {{34, 16}, {35, 16}, {34, 17}, {35, 17}, {10, 30}};
    ASSERT_EQ(sources.size(), std::size(expected));
    std::vector<std::pair<int, int>> seen;
    for (const auto& p : sources) {
        EXPECT_TRUE(is(p.vertices[0], YELLOW));
        seen.emplace_back(std::lround(p.vertices[0].x / STEP_PX) + 1, std::lround(p.vertices[0].y / STEP_PX) + 1);
    }
    for (size_t k = 0; k < std::size(expected); ++k)  // in walk order: by row, then column
        EXPECT_EQ(seen[k], std::make_pair(expected[k].a, expected[k].b));
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_FLOAT_EQ(size, 2.0f * STEP_PX);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_POINT_SMOOTH));
}

// Real pixels: later points cover the right and upper halves of earlier ones,
// so cell (a, b) shows in the square [(a - 2) k, (a - 1) k) x [(b - 2) k, (b - 1) k),
// one cell down and left of where the mouse picks it; column and row 70 show
// two steps wide, column and row 1 not at all; a source shows whole.
TEST_F(EditorMapTest, PictureLiesOneCellTowardTheBottomLeft) {
    struct Case {
        int a, b;
        std::int32_t flag;
        int x0, x1, y0, y1;  // the pixels that show the cell's colour, half-open
    };
    const Case cases[] = {
        {20, 40, CELL_WALL, 36, 38, 76, 78},
        {70, 10, CELL_WALL, 136, 140, 16, 18},
        {5, 70, CELL_WALL, 6, 8, 136, 140},
        {1, 5, CELL_WALL, 0, 0, 0, 0},  // column 1 falls outside the canvas
        {50, 50, CELL_SOURCE, 96, 100, 96, 100},
        {1, 1, CELL_SOURCE, 0, 2, 0, 2},  // centred on the corner: a quarter shows
    };
    const Pixel brown = toPixel(BROWN);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.a << ", " << c.b);
        field->clearScene();
        field->cellFlags[cellAt(c.a, c.b)] |= c.flag;
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f);  // magenta shows any pixel the map leaves
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        drawEditorCells(*field, SIDE, SIDE);
        drawSources(*field, SIDE, SIDE);
        const Image image = probe.readBack();
        const Pixel marked = toPixel(c.flag == CELL_WALL ? ORANGE : YELLOW);
        int wrong = 0;
        for (int y = 0; y < SIDE; ++y)
            for (int x = 0; x < SIDE; ++x) {
                const bool inside = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
                if (!near(image.at(x, y), inside ? marked : brown) && ++wrong <= 5)
                    ADD_FAILURE() << "pixel " << x << ", " << y << " is " << image.at(x, y).r << ","
                                  << image.at(x, y).g << "," << image.at(x, y).b;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(EditorMapTest, DragLineDrawsOneHundredAndOneSinglePixels) {
    struct Case {
        float x0, y0, x1, y1;
    };
    const Case cases[] = {
        {-1.0f, -1.0f, 1.0f, 1.0f},
        {0.5f, -0.5f, -0.5f, 0.75f},
        {0.2f, 0.3f, 0.2f, 0.3f},  // both ends equal: every sample on one pixel
    };
    /// The last sample's t: a float 0.01 accumulated 100 times falls just short of 1.
    constexpr double LAST_T = 0.9999993;
    auto toWindow = [](double c) { return (c + 1.0) * SIDE / 2.0; };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1);
        drawEditorCells(*field, SIDE, SIDE);  // the drag line follows the map, at the map's point size
        const auto points = captureFeedback([&] { drawDragLine(*field, c.x0, c.y0, c.x1, c.y1); });
        ASSERT_EQ(points.size(), 101u);
        for (size_t k = 0; k < points.size(); ++k) {
            const FeedbackVertex& v = points[k].vertices[0];
            EXPECT_TRUE(is(v, DRAG));
            const double t = k == 100 ? LAST_T : k / 100.0;
            EXPECT_NEAR(v.x, toWindow(c.x0 + t * (c.x1 - c.x0)), 1e-3) << "sample " << k;
            EXPECT_NEAR(v.y, toWindow(c.y0 + t * (c.y1 - c.y0)), 1e-3) << "sample " << k;
        }
        GLfloat size = 0;
        glGetFloatv(GL_POINT_SIZE, &size);
        EXPECT_FLOAT_EQ(size, 1.0f);
    }
}

}  // namespace
