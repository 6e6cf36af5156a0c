// The two 2-D views drawn into real canvases: the lines view's strips and
// colours, the flat view's aspect rule and colours.
#include "Feedback.h"
#include "GlProbe.h"
#include "Renderers.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

/// Strip spacing per unit of height / width (2.3 / 70).
constexpr double STRIP_SPACING = 0.032857142857142856;
/// A zoom at which every strip of the lines view lies inside the canvas.
constexpr float LINES_ZOOM_ALL_IN = -18.0f;
/// Scale factors of the lines view at zoom 0, and of the flat view.
constexpr float LINES_SCALE_X = 29.0f, LINES_SCALE_YZ = 25.0f, FLAT_SCALE = 25.0f;
/// 1 / tan(15 degrees): the projection's y scale for the 30-degree field of view.
const double FOCAL = 1.0 / std::tan(15.0 * M_PI / 180.0);

/// Object space of a 2-D view after it returns: its camera times its scale.
ObjectSpace scaledSpace(float sx, float sy, float sz) {
    glPushMatrix();
    glScalef(sx, sy, sz);
    const ObjectSpace space = ObjectSpace::current();
    glPopMatrix();
    return space;
}

/// A strip of the lines view: its segments in order.
using Strip = std::vector<FeedbackPrimitive>;

/// Splits the lines view's feedback into strips: chains of segments, each
/// starting where the one before it ended (Mesa marks only the first segment
/// of a frame as a reset, so the chain is what tells the strips apart).
std::vector<Strip> splitStrips(const std::vector<FeedbackPrimitive>& primitives) {
    std::vector<Strip> strips;
    for (const auto& p : primitives) {
        EXPECT_TRUE(p.kind == FeedbackKind::Line || p.kind == FeedbackKind::LineReset);
        const bool joined = !strips.empty() && strips.back().back().vertices[1].x == p.vertices[0].x &&
                            strips.back().back().vertices[1].y == p.vertices[0].y;
        if (!joined) strips.emplace_back();
        strips.back().push_back(p);
    }
    return strips;
}

// A fresh built-in field; each test makes the canvas it needs.
class Views2DTest : public ::testing::Test {
protected:
    std::unique_ptr<WaveField> field = std::make_unique<WaveField>();
};

// At rest: 70 straight light-blue strips of 140 vertices, k apart downward
// from y = 1, each running from x = -1 to x = 1; k follows the canvas's shape.
TEST_F(Views2DTest, LinesViewDrawsSeventyStripsSpacedByTheCanvasShape) {
    const struct { int width, height; } canvases[] = {{200, 200}, {300, 200}, {200, 300}};
    for (const auto& c : canvases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        GlProbe probe(c.width, c.height);
        probe.makeCurrent();
        glEnable(GL_FOG);  // the view must switch off what the 3-D view left on
        const auto primitives = captureFeedback([&] { drawLines2D(*field, c.width, c.height, LINES_ZOOM_ALL_IN); });
        const double k = c.height * STRIP_SPACING / c.width;

        double projection[16];
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        EXPECT_NEAR(projection[0], FOCAL * c.height / c.width, 1e-6);  // the real ratio, not a quotient
        const ObjectSpace space = scaledSpace(LINES_ZOOM_ALL_IN + LINES_SCALE_X, LINES_ZOOM_ALL_IN + LINES_SCALE_YZ,
                                              LINES_ZOOM_ALL_IN + LINES_SCALE_YZ);
        const auto strips = splitStrips(primitives);
        ASSERT_EQ(strips.size(), 70u);
        for (size_t s = 0; s < strips.size(); ++s) {
            ASSERT_EQ(strips[s].size(), 139u) << "strip " << s;  // 140 vertices joined in a strip
            for (size_t n = 0; n < strips[s].size(); ++n) {
                for (const FeedbackVertex& v : strips[s][n].vertices) {
                    EXPECT_TRUE(hasColour(v, 0.48f, 0.77f, 1.0f)) << "strip " << s << " segment " << n;
                    const auto p = space.toObject(v);
                    EXPECT_NEAR(p[1], 1.0 - s * k, 1e-4) << "strip " << s << " segment " << n;
                }
            }
            EXPECT_NEAR(space.toObject(strips[s].front().vertices[0])[0], -1.0, 1e-4);
            EXPECT_NEAR(space.toObject(strips[s].back().vertices[1])[0], 1.0, 1e-4);
        }
        EXPECT_FALSE(glIsEnabled(GL_FOG));
        GLfloat width = 0;
        glGetFloatv(GL_LINE_WIDTH, &width);
        EXPECT_FLOAT_EQ(width, 1.0f);
        probe.makeNonCurrent();
    }
}

// The segment of cell (a, b) carries its colour at both ends and the profile
// passes through the cell's displacement added to the strip's base height.
TEST_F(Views2DTest, LinesViewSegmentFollowsItsCellsDisplacement) {
    constexpr int A = 10, B = 40, SIDE = 200;
    const struct {
        float displacement;
        float r, g, b;
    } cases[] = {
        {0.0f, 0.48f, 0.77f, 1.0f},      // light blue at rest
        {0.005f, 0.6f, 0.9625f, 1.0f},   // brightening
        {0.03f, 1.0f, 1.0f, 1.0f},       // white at a crest
        {-0.03f, 0.0f, 0.0f, 0.0f},      // black in a trough
    };
    GlProbe probe(SIDE, SIDE);
    probe.makeCurrent();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "displacement " << c.displacement);
        field->displacement[cellAt(A, B)] = c.displacement;
        const auto strips = splitStrips(
            captureFeedback([&] { drawLines2D(*field, SIDE, SIDE, LINES_ZOOM_ALL_IN); }));
        ASSERT_EQ(strips.size(), 70u);
        const ObjectSpace space = scaledSpace(LINES_ZOOM_ALL_IN + LINES_SCALE_X, LINES_ZOOM_ALL_IN + LINES_SCALE_YZ,
                                              LINES_ZOOM_ALL_IN + LINES_SCALE_YZ);
        const Strip& strip = strips[70 - B];  // rows are drawn top first
        const double base = 1.0 - (70 - B) * STRIP_SPACING;
        const FeedbackPrimitive& own = strip[2 * A];  // odd segments join coincident copies
        for (const FeedbackVertex& v : own.vertices) EXPECT_TRUE(hasColour(v, c.r, c.g, c.b));
        EXPECT_NEAR(space.toObject(own.vertices[0])[1], base + c.displacement, 1e-4);
        EXPECT_NEAR(space.toObject(own.vertices[1])[1], base, 1e-4);
        EXPECT_NEAR(space.toObject(strip[2 * A - 2].vertices[1])[1], base + c.displacement, 1e-4);
        for (const FeedbackVertex& v : strip[2 * A - 2].vertices) EXPECT_TRUE(hasColour(v, 0.48f, 0.77f, 1.0f));
    }
    probe.makeNonCurrent();
}

// The aspect is the integer quotient of width by height, but at least 1:
// cells come out square for aspect 1, half as wide for 2, and a canvas
// narrower than high shows the map with square cells as a square canvas of
// its height would, cut at the right, never an empty view.
TEST_F(Views2DTest, FlatViewAspectIsTheIntegerQuotientOfTheSizesButAtLeastOne) {
    const struct {
        int width, height, aspect;
    } cases[] = {{200, 200, 1}, {390, 200, 1}, {400, 200, 2}, {150, 200, 1}, {100, 300, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        GlProbe probe(c.width, c.height);
        probe.makeCurrent();
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        const auto points = captureFeedback([&] { drawFlat2D(*field, c.width, c.height, 0.0f); });

        double projection[16];
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        EXPECT_NEAR(projection[0], FOCAL / c.aspect, 1e-6);
        // On screen the horizontal step is 1 / aspect of the vertical one.
        const ObjectSpace space = scaledSpace(FLAT_SCALE, FLAT_SCALE, FLAT_SCALE);
        const float p = static_cast<float>(c.height * 0.014285714f * 2.0);
        const double dx = p / c.width, dy = p / c.height;
        // Measured near the middle of the view, where the slanted eye distorts least.
        const double a = std::min(35.0, std::floor(1.0 / dx));
        const auto centre = space.toWindow(-1.0 + a * dx, -1.0 + 34 * dy, 0.0);
        const auto right = space.toWindow(-1.0 + (a + 1) * dx, -1.0 + 34 * dy, 0.0);
        const auto up = space.toWindow(-1.0 + a * dx, -1.0 + 35 * dy, 0.0);
        EXPECT_NEAR((right[0] - centre[0]) / (up[1] - centre[1]), 1.0 / c.aspect, 0.02);
        // Every row is in view; on a narrow canvas only the columns that fit.
        const double shownColumns = std::min(69.0, c.width / (up[1] - centre[1]));
        EXPECT_GT(points.size(), static_cast<size_t>(0.9 * 69 * shownColumns));

        drawFlat2D(*field, c.width, c.height, 0.0f);
        const Image image = probe.readBack();
        int lit = 0;
        for (const Pixel& px : image.pixels) lit += px.r + px.g + px.b > 0;
        EXPECT_GT(lit, image.width * image.height / 4);
        probe.makeNonCurrent();
    }
}

// Dark brown at rest, light brown walls whatever their displacement, sources
// like any cell; displacement brightens towards white and darkens to black.
TEST_F(Views2DTest, FlatViewColoursCellsByDisplacementAndWalls) {
    constexpr int SIDE = 200;
    const struct {
        int a, b;
        float displacement;
        float r, g, b2;
    } cases[] = {
        {40, 40, 0.0f, 0.2f, 0.15f, 0.1f},   // rest
        {34, 16, 0.0f, 0.2f, 0.15f, 0.1f},   // a source
        {10, 30, 0.0f, 0.8f, 0.6f, 0.4f},    // a wall
        {12, 30, 0.05f, 0.8f, 0.6f, 0.4f},   // a wall, displaced
        {20, 20, 0.02f, 0.6f, 0.45f, 0.3f},  // a crest
        {21, 20, -0.02f, 0.0f, 0.0f, 0.0f},  // a trough
        {50, 60, 0.1f, 1.0f, 1.0f, 1.0f},    // saturated
    };
    for (const auto& c : cases) field->displacement[cellAt(c.a, c.b)] = c.displacement;
    GlProbe probe(SIDE, SIDE);
    probe.makeCurrent();
    const auto points = captureFeedback([&] { drawFlat2D(*field, SIDE, SIDE, 0.0f); });
    const ObjectSpace space = scaledSpace(FLAT_SCALE, FLAT_SCALE, FLAT_SCALE);
    const double step = static_cast<float>(SIDE * 0.014285714f * 2.0) / SIDE;
    int found = 0;
    for (const auto& p : points) {
        const auto o = space.toObject(p.vertices[0]);
        const int a = static_cast<int>(std::lround((o[0] + 1.0) / step));
        const int b = static_cast<int>(std::lround((o[1] + 1.0) / step)) + 1;
        for (const auto& c : cases)
            if (a == c.a && b == c.b) {
                ++found;
                EXPECT_TRUE(hasColour(p.vertices[0], c.r, c.g, c.b2)) << "cell " << a << ", " << b;
            }
    }
    EXPECT_EQ(found, static_cast<int>(std::size(cases)));

    // The pixels as the program shows them, with the depth test that the 3-D
    // view leaves on. The eye sits to the right, so of two overlapping points
    // in a row the right one is nearer and covers the other; rows lie at equal
    // depth, so there the lower one, drawn first, stays. Cell (a, b) thus
    // shows in the quarter left of and above its centre.
    glEnable(GL_DEPTH_TEST);
    drawFlat2D(*field, SIDE, SIDE, 0.0f);
    const Image image = probe.readBack();
    for (const auto& c : cases) {
        const auto w = space.toWindow(-1.0 + (c.a - 0.5) * step, -1.0 + (c.b - 0.5) * step, 0.0);
        const Pixel& px = image.at(static_cast<int>(w[0]), static_cast<int>(w[1]));
        EXPECT_NEAR(px.r, c.r * 255, 1.5) << "cell " << c.a << ", " << c.b;
        EXPECT_NEAR(px.g, c.g * 255, 1.5) << "cell " << c.a << ", " << c.b;
        EXPECT_NEAR(px.b, c.b2 * 255, 1.5) << "cell " << c.a << ", " << c.b;
    }
    probe.makeNonCurrent();
}

// A canvas of height 0 has no aspect: the view returns without touching the frame.
TEST_F(Views2DTest, FlatViewOfZeroHeightDrawsNothing) {
    GlProbe probe(50, 50);
    probe.makeCurrent();
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_TRUE(captureFeedback([&] { drawFlat2D(*field, 50, 0, 0.0f); }).empty());
    drawFlat2D(*field, 50, 0, 0.0f);
    const Image image = probe.readBack();
    for (const Pixel& px : image.pixels) ASSERT_EQ(px.b, 255);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    probe.makeNonCurrent();
}

}  // namespace
