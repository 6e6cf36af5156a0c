// The 3-D view drawn into a real canvas: what it emits in each style (counted
// by colour, placed by mapping window coordinates back to model space) and
// what shows in the pixels.
#include "Feedback.h"
#include "GlProbe.h"
#include "Renderers.h"
#include "ViewSettings.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <tuple>

namespace {

constexpr int SIDE = 400;
/// Scale 3: the whole mesh lies inside the canvas, so nothing is clipped.
constexpr float ZOOM_ALL_IN = -3.0f;
/// Scale 1: the cube too lies inside the canvas.
constexpr float ZOOM_CUBE_IN = -5.0f;
/// The x dial at 0: the renderer gets rotX + 180.
constexpr int ANGLE_X_AT_REST = 180;
constexpr double WALL_HEIGHT = 0.085;
const double L = gridCoord(1), H = gridCoord(70);

// Cells of the built-in scene inside the mesh (1 ... 69): walls, sources, the rest.
constexpr int SCENE_WALLS = 131;
constexpr int SCENE_SOURCES = 4;
constexpr int SCENE_ORDINARY = 69 * 69 - SCENE_WALLS - SCENE_SOURCES;
/// Wall ends facing a non-wall neighbour along x, which get an end side.
constexpr int SCENE_WALL_ENDS = 6;

struct Rgb {
    float r, g, b;
};
constexpr Rgb PALE{0.6f, 0.6f, 0.8f};
constexpr Rgb YELLOW{1.0f, 1.0f, 0.1f};
constexpr Rgb RIM{0.4f, 0.4f, 0.3f};
constexpr Rgb WALL_SIDE{0.3f, 0.3f, 0.1f};
constexpr Rgb WALL_TOP{0.6f, 0.5f, 0.4f};
constexpr Rgb WHITE{1.0f, 1.0f, 1.0f};
constexpr Rgb BLACK{0.0f, 0.0f, 0.0f};
constexpr Rgb RED{1.0f, 0.0f, 0.0f};
constexpr Rgb GREEN{0.0f, 1.0f, 0.0f};
constexpr Rgb BLUE{0.0f, 0.0f, 1.0f};
constexpr Rgb CUBE_WALL{0.444f, 0.433f, 0.422f};
constexpr Rgb CUBE_FLOOR{0.2f, 0.2f, 0.2f};

bool is(const FeedbackVertex& v, Rgb c) { return hasColour(v, c.r, c.g, c.b); }
bool all(const FeedbackPrimitive& p, Rgb c) { return allColour(p, c.r, c.g, c.b); }
bool isPolygon(const FeedbackPrimitive& p) { return p.kind == FeedbackKind::Polygon; }
bool isLine(const FeedbackPrimitive& p) { return p.kind == FeedbackKind::Line || p.kind == FeedbackKind::LineReset; }

/// Triangles of the polygons whose every vertex has the colour, however the
/// implementation splits a quad (two per unclipped quad).
int trianglesOf(const std::vector<FeedbackPrimitive>& primitives, Rgb c) {
    int count = 0;
    for (const auto& p : primitives)
        if (isPolygon(p) && all(p, c)) count += static_cast<int>(p.vertices.size()) - 2;
    return count;
}

int allTriangles(const std::vector<FeedbackPrimitive>& primitives) {
    int count = 0;
    for (const auto& p : primitives)
        if (isPolygon(p)) count += static_cast<int>(p.vertices.size()) - 2;
    return count;
}

/// The mesh vertex index whose coordinate is c: the inverse of gridCoord.
int meshIndex(double c) { return static_cast<int>(std::lround((c + 1.0) * 35.0 + 0.5)); }
/// The cell whose centre is nearest c (cell a is centred on a / 35 - 1).
int cellIndex(double c) { return static_cast<int>(std::lround((c + 1.0) * 35.0)); }

/// The arguments that redrawViews would pass, with a zoom that keeps the model in view.
struct View {
    int spin = 0;
    int angleX = ANGLE_X_AT_REST;
    int angleY = 0;
    int angleZ = 0;
    float zoom = ZOOM_ALL_IN;
    float lift = 0.0f;
};

class Surface3DTest : public ::testing::Test {
protected:
    GlProbe probe{SIDE, SIDE};
    std::unique_ptr<WaveField> field = std::make_unique<WaveField>();

    void SetUp() override {
        resetViewSettings();
        probe.makeCurrent();
    }
    void TearDown() override {
        probe.makeNonCurrent();
        resetViewSettings();
    }

    // Clears as redrawViews does, then draws.
    void draw(const View& v) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawSurface3D(*field, static_cast<double>(SIDE) / SIDE, v.spin, v.angleX, v.angleY, v.angleZ, v.zoom,
                      v.lift);
    }

    std::vector<FeedbackPrimitive> capture(const View& v) {
        return captureFeedback([&] { draw(v); });
    }

    // Model space of a view without its lift. The renderer leaves the camera on
    // the modelview stack and the projection set, so this follows a draw.
    static ObjectSpace modelSpace(const View& v) {
        glPushMatrix();
        glRotated(v.spin, 0, 1, 0);
        glRotated(v.angleX, 1, 0, 0);
        glRotated(v.angleY, 0, 1, 0);
        glRotated(v.angleZ, 0, 0, 1);
        glRotated(80, 1, 0, 0);
        const float s = v.zoom + 6.0f;
        glScalef(s, s, s);
        const ObjectSpace space = ObjectSpace::current();
        glPopMatrix();
        return space;
    }
};

TEST_F(Surface3DTest, GridCoordinatesHeightsAndVertexColours) {
    EXPECT_DOUBLE_EQ(gridCoord(1), -69.0 / 70.0);
    EXPECT_DOUBLE_EQ(gridCoord(70), 69.0 / 70.0);
    EXPECT_NEAR(gridCoord(36), 1.0 / 70.0, 1e-15);

    // Vertex (20, 20) is the corner of cells (19, 19), (19, 20), (20, 20), (20, 19).
    constexpr int P = 20, Q = 20;
    const struct {
        int i, j;
        float d;
    } around[] = {{19, 19, 0.001f}, {19, 20, 0.002f}, {20, 20, 0.003f}, {20, 19, 0.004f}};
    double sum = 0.0;
    for (const auto& c : around) {
        field->displacement[cellAt(c.i, c.j)] = c.d;
        sum += c.d;
    }
    const double moving = 0.5 * sum;
    const struct {
        int i, j;
        std::int32_t flag;
        double height;
    } cases[] = {
        {0, 0, 0, moving},  // nothing set
        {19, 19, CELL_WALL, 0.0}, {19, 20, CELL_WALL, 0.0}, {20, 20, CELL_WALL, 0.0}, {20, 19, CELL_WALL, 0.0},
        {19, 19, CELL_MARK, 0.0}, {20, 20, CELL_MARK, 0.0},
        {21, 21, CELL_WALL, moving},    // not one of the four
        {20, 20, CELL_SOURCE, moving},  // sources do not pin the surface
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "flag " << c.flag << " on " << c.i << ", " << c.j);
        field->cellFlags[cellAt(c.i, c.j)] |= c.flag;
        EXPECT_NEAR(vertexHeight(*field, P, Q), c.height, 1e-12);
        field->cellFlags[cellAt(c.i, c.j)] &= ~c.flag;
    }

    // Colour: pale blue-grey brightened by the height; yellow only for a source
    // on the vertex's high-index side.
    const struct {
        int i, j;
        std::int32_t flag;
        Rgb colour;
    } colours[] = {
        {0, 0, 0, {static_cast<float>(0.6 + 20 * moving), static_cast<float>(0.6 + 18 * moving),
                   static_cast<float>(0.8 + 19 * moving)}},
        {20, 20, CELL_SOURCE, YELLOW},
        {19, 19, CELL_SOURCE, {static_cast<float>(0.6 + 20 * moving), static_cast<float>(0.6 + 18 * moving),
                               static_cast<float>(0.8 + 19 * moving)}},
        {19, 19, CELL_WALL, PALE},
    };
    for (const auto& c : colours) {
        SCOPED_TRACE(testing::Message() << "flag " << c.flag << " on " << c.i << ", " << c.j);
        field->cellFlags[cellAt(c.i, c.j)] |= c.flag;
        vertexColour(*field, P, Q);
        GLfloat current[4];
        glGetFloatv(GL_CURRENT_COLOR, current);
        EXPECT_NEAR(current[0], c.colour.r, 1e-6);
        EXPECT_NEAR(current[1], c.colour.g, 1e-6);
        EXPECT_NEAR(current[2], c.colour.b, 1e-6);
        field->cellFlags[cellAt(c.i, c.j)] &= ~c.flag;
    }
}

// The built-in scene at rest, solid style: a level pale surface, the rim, wall
// boxes, the yellow source; the whole model moved along its height by the lift.
TEST_F(Surface3DTest, SolidFieldAtRestIsLevelWithRimWallsAndSource) {
    for (const float lift : {0.0f, 0.5f}) {
        SCOPED_TRACE(testing::Message() << "lift " << lift);
        View view;
        view.lift = lift;
        const auto primitives = capture(view);
        const ObjectSpace space = modelSpace(view);

        const struct {
            const char* name;
            Rgb colour;
            int triangles;
        } counts[] = {
            {"rim", RIM, 2 * 4},
            {"wall sides", WALL_SIDE, 2 * (2 * SCENE_WALLS + SCENE_WALL_ENDS)},
            {"wall tops", WALL_TOP, 2 * SCENE_WALLS},
            {"sources", YELLOW, 2 * SCENE_SOURCES},
        };
        int counted = 0;
        for (const auto& c : counts) {
            EXPECT_EQ(trianglesOf(primitives, c.colour), c.triangles) << c.name;
            counted += c.triangles;
        }
        // The ordinary cells are pale, except for a yellow glow from the source
        // on its low-index sides only: the cells left of, below and diagonally
        // below-left of it.
        int surface = 0;
        std::set<std::pair<int, int>> glowing;
        for (const auto& p : primitives) {
            if (!isPolygon(p) || all(p, YELLOW)) continue;
            int pale = 0, yellow = 0;
            double cx = 0.0, cy = 0.0;
            for (const FeedbackVertex& v : p.vertices) {
                pale += is(v, PALE);
                yellow += is(v, YELLOW);
                const auto o = space.toObject(v);
                cx += o[0] / p.vertices.size();
                cy += o[1] / p.vertices.size();
            }
            if (pale + yellow != static_cast<int>(p.vertices.size())) continue;
            surface += static_cast<int>(p.vertices.size()) - 2;
            if (yellow) glowing.emplace(cellIndex(cx), cellIndex(cy));
        }
        EXPECT_EQ(surface, 2 * SCENE_ORDINARY);
        EXPECT_EQ(allTriangles(primitives), counted + surface);
        const std::set<std::pair<int, int>> glowExpected{{33, 15}, {34, 15}, {35, 15}, {33, 16}, {33, 17}};
        EXPECT_EQ(glowing, glowExpected);
        EXPECT_EQ(std::count_if(primitives.begin(), primitives.end(), isLine), 9);  // the axes

        using Set = std::initializer_list<double>;
        auto expectAt = [&](const FeedbackVertex& v, Set xs, Set ys, Set zs, const char* what) {
            const auto p = space.toObject(v);
            auto near = [](double c, Set set) {
                for (double s : set)
                    if (std::fabs(c - s) < 1e-3) return true;
                return false;
            };
            EXPECT_TRUE(near(p[0], xs) && near(p[1], ys) && near(p[2], zs))
                << what << " vertex at " << p[0] << ", " << p[1] << ", " << p[2];
        };
        std::set<std::tuple<int, int, int>> rimCorners;
        for (const auto& p : primitives) {
            if (!isPolygon(p)) continue;
            for (const FeedbackVertex& v : p.vertices) {
                if (all(p, RIM)) {
                    expectAt(v, {L, H}, {L, H}, {lift, lift + WALL_HEIGHT}, "rim");
                    const auto o = space.toObject(v);
                    rimCorners.emplace(o[0] > 0, o[1] > 0, o[2] > lift + 0.04);
                } else if (all(p, WALL_TOP)) {
                    expectAt(v, {space.toObject(v)[0]}, {gridCoord(30), gridCoord(31), gridCoord(55), gridCoord(56)},
                             {lift + WALL_HEIGHT}, "wall top");
                } else if (all(p, PALE)) {
                    const auto o = space.toObject(v);
                    EXPECT_NEAR(o[2], lift, 1e-3) << "surface vertex at " << o[0] << ", " << o[1];
                    EXPECT_TRUE(o[0] > L - 1e-3 && o[0] < H + 1e-3 && o[1] > L - 1e-3 && o[1] < H + 1e-3);
                } else if (all(p, YELLOW)) {
                    expectAt(v, {gridCoord(34), gridCoord(35), gridCoord(36)},
                             {gridCoord(16), gridCoord(17), gridCoord(18)}, {lift}, "source");
                }
            }
        }
        EXPECT_EQ(rimCorners.size(), 8u);  // all four strips, bottom and top edges
    }

    // The pixels at zoom 0: pale surface, light brown wall top, black background.
    const View view{0, ANGLE_X_AT_REST, 0, 0, 0.0f, 0.0f};
    draw(view);
    const ObjectSpace space = modelSpace(view);
    const Image image = probe.readBack();
    const double wallX = 10.0 / 35.0 - 1.0, wallY = 30.0 / 35.0 - 1.0;  // centre of cell (10, 30)
    const struct {
        const char* what;
        double x, y, z;
        Pixel colour;
    } samples[] = {
        {"surface", 0.5, -0.5, 0.0, {153, 153, 204}},
        {"wall top", wallX, wallY, WALL_HEIGHT, {153, 128, 102}},
    };
    for (const auto& s : samples) {
        const auto w = space.toWindow(s.x, s.y, s.z);
        ASSERT_TRUE(w[0] >= 0 && w[0] < SIDE && w[1] >= 0 && w[1] < SIDE) << s.what;
        const Pixel& px = image.at(static_cast<int>(w[0]), static_cast<int>(w[1]));
        EXPECT_NEAR(px.r, s.colour.r, 1) << s.what;
        EXPECT_NEAR(px.g, s.colour.g, 1) << s.what;
        EXPECT_NEAR(px.b, s.colour.b, 1) << s.what;
    }
    EXPECT_EQ(image.at(0, SIDE - 1).r + image.at(0, SIDE - 1).g + image.at(0, SIDE - 1).b, 0);
}

// Whatever the style, a source is a yellow quad riding on the surface and a
// wall a box; the ordinary cells get white strips, checker quads or colour.
TEST_F(Surface3DTest, SourcesAndWallsLookTheSameInEveryStyle) {
    constexpr double RAISED = 0.02;  // every vertex around the source: half of four times 0.01
    for (int i = 30; i <= 40; ++i)
        for (int j = 12; j <= 22; ++j) field->displacement[cellAt(i, j)] = 0.01f;
    const struct {
        const char* name;
        int checker, lines;
    } styles[] = {{"solid", 0, 0}, {"checker", 1, 0}, {"lines", 0, 1}, {"checker and lines", 1, 1}};
    for (const auto& style : styles) {
        SCOPED_TRACE(style.name);
        checkerOn = style.checker;
        lines3dOn = style.lines;
        const View view;
        const auto primitives = capture(view);
        const ObjectSpace space = modelSpace(view);

        EXPECT_EQ(trianglesOf(primitives, YELLOW), 2 * SCENE_SOURCES);
        EXPECT_EQ(trianglesOf(primitives, WALL_TOP), 2 * SCENE_WALLS);
        EXPECT_EQ(trianglesOf(primitives, WALL_SIDE), 2 * (2 * SCENE_WALLS + SCENE_WALL_ENDS));
        EXPECT_EQ(trianglesOf(primitives, RIM), 2 * 4);
        const int checkerTriangles = trianglesOf(primitives, BLACK) + trianglesOf(primitives, WHITE);
        EXPECT_EQ(checkerTriangles, style.checker ? 2 * SCENE_ORDINARY : 0);
        const int solid = style.checker || style.lines ? 0 : 2 * SCENE_ORDINARY;
        EXPECT_EQ(allTriangles(primitives), 2 * (4 + SCENE_SOURCES + 3 * SCENE_WALLS + SCENE_WALL_ENDS) +
                                                checkerTriangles + solid);
        int white = 0;
        for (const auto& p : primitives)
            if (isLine(p) && all(p, WHITE)) ++white;
        EXPECT_EQ(white, style.lines ? 3 * SCENE_ORDINARY : 0);  // open strips: three edges a cell

        for (const auto& p : primitives) {
            if (!isPolygon(p) || !all(p, YELLOW)) continue;
            for (const FeedbackVertex& v : p.vertices) EXPECT_NEAR(space.toObject(v)[2], RAISED, 1e-3);
        }

        GLfloat width = 0;
        glGetFloatv(GL_LINE_WIDTH, &width);
        EXPECT_FLOAT_EQ(width, style.lines ? 1.0f : 4.0f);  // the axes leave 4
    }
}

// A wall line being dragged (marked cells) stands as boxes like a wall and
// pins the surface around it; only real walls hide a neighbour's end side.
TEST_F(Surface3DTest, MarkedCellsStandAsBoxesAndPinTheSurface) {
    const struct {
        std::int32_t flag;
        int sides;  // quads of the three boxes' sides
    } cases[] = {{CELL_WALL, 3 * 2 + 2}, {CELL_MARK, 3 * 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "flag " << c.flag);
        field->clearScene();
        field->clearMarks();
        for (int i = 35; i <= 45; ++i)
            for (int j = 35; j <= 45; ++j) field->displacement[cellAt(i, j)] = 0.01f;
        for (int a = 39; a <= 41; ++a) field->cellFlags[cellAt(a, 40)] |= c.flag;
        const View view;
        const auto primitives = capture(view);
        const ObjectSpace space = modelSpace(view);
        EXPECT_EQ(trianglesOf(primitives, WALL_TOP), 2 * 3);
        EXPECT_EQ(trianglesOf(primitives, WALL_SIDE), 2 * c.sides);
        // Surface vertices on the boxes' outline stay at 0; one cell away they move.
        for (const auto& p : primitives) {
            if (!isPolygon(p) || all(p, WALL_TOP) || all(p, WALL_SIDE) || all(p, RIM)) continue;
            for (const FeedbackVertex& v : p.vertices) {
                const auto o = space.toObject(v);
                const int pi = meshIndex(o[0]), qi = meshIndex(o[1]);
                if (pi >= 39 && pi <= 42 && qi >= 40 && qi <= 41) {
                    EXPECT_NEAR(o[2], 0.0, 1e-3) << "vertex " << pi << ", " << qi;
                } else if (pi >= 37 && pi <= 44 && (qi == 39 || qi == 42)) {
                    EXPECT_NEAR(o[2], 0.02, 1e-3) << "vertex " << pi << ", " << qi;
                }
            }
        }
    }
}

// The checker parity advances only on ordinary cells, in drawing order (rows
// of the second index outermost), so after a wall, mark or source cell the
// pattern is inverted.
TEST_F(Surface3DTest, CheckerPatternShiftsAfterEachWallMarkOrSourceCell) {
    const struct {
        int a, b;
        std::int32_t flag;
    } cases[] = {{0, 0, 0}, {20, 10, CELL_WALL}, {40, 40, CELL_MARK}, {5, 60, CELL_SOURCE}};
    checkerOn = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "flag " << c.flag << " on " << c.a << ", " << c.b);
        field->clearScene();
        field->clearMarks();
        field->cellFlags[cellAt(c.a, c.b)] |= c.flag;
        const View view;
        const auto primitives = capture(view);
        const ObjectSpace space = modelSpace(view);
        int checked = 0, wrong = 0;
        for (const auto& p : primitives) {
            const bool black = all(p, BLACK), white = all(p, WHITE);
            if (!isPolygon(p) || !(black || white)) continue;
            double cx = 0.0, cy = 0.0;
            for (const FeedbackVertex& v : p.vertices) {
                const auto o = space.toObject(v);
                cx += o[0] / p.vertices.size();
                cy += o[1] / p.vertices.size();
            }
            const int a = cellIndex(cx), b = cellIndex(cy);
            const bool after = c.flag && (b > c.b || (b == c.b && a > c.a));
            const bool expectBlack = ((a + b) % 2 == 0) != after;
            ++checked;
            if (black != expectBlack && ++wrong <= 5) ADD_FAILURE() << "cell " << a << ", " << b;
        }
        EXPECT_EQ(checked, 2 * (69 * 69 - (c.flag ? 1 : 0)));
        EXPECT_EQ(wrong, 0);
    }
}

// Each cell's open strip draws its edges at y(b), x(a + 1) and y(b + 1): the
// edge at x(a) comes only from an ordinary cell (a - 1, b), so the edges along
// x = L and the one right of a wall are missing.
TEST_F(Surface3DTest, LinesStyleLeavesTheLowXEdgesToTheNeighbour) {
    field->clearScene();
    field->cellFlags[cellAt(30, 40)] |= CELL_WALL;
    lines3dOn = 1;
    const View view;
    const auto primitives = capture(view);
    const ObjectSpace space = modelSpace(view);
    std::set<std::tuple<int, int, int, int>> edges;  // mesh vertices (p, q) to (p, q), lower first
    for (const auto& p : primitives) {
        if (!isLine(p) || !all(p, WHITE)) continue;
        const auto s = space.toObject(p.vertices[0]), e = space.toObject(p.vertices[1]);
        auto edge = std::make_tuple(meshIndex(s[0]), meshIndex(s[1]), meshIndex(e[0]), meshIndex(e[1]));
        const auto [p0, q0, p1, q1] = edge;
        if (std::make_pair(p1, q1) < std::make_pair(p0, q0)) edge = std::make_tuple(p1, q1, p0, q0);
        edges.insert(edge);
    }
    const struct {
        int p0, q0, p1, q1;
        bool drawn;
        const char* what;
    } cases[] = {
        {1, 5, 1, 6, false, "edge along x = L"},
        {2, 5, 2, 6, true, "edge at x(2), from cell (1, 5)"},
        {70, 5, 70, 6, true, "edge along x = H"},
        {5, 1, 6, 1, true, "edge along y = L"},
        {5, 70, 6, 70, true, "edge along y = H"},
        {30, 40, 30, 41, true, "edge left of the wall, from cell (29, 40)"},
        {31, 40, 31, 41, false, "edge right of the wall"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(edges.count(std::make_tuple(c.p0, c.q0, c.p1, c.q1)) == 1, c.drawn) << c.what;
    // Shared edges counted once: x(2) ... x(70) on every row but the one right
    // of the wall, y(1) ... y(70) under every column.
    EXPECT_EQ(edges.size(), 69u * 69u - 1u + 70u * 69u);
}

// The axes: 18 line vertices in three colours, the cube: 3 quads with their
// 12 corners; each only while its setting is on.
TEST_F(Surface3DTest, AxesAndCubeFollowTheirSettings) {
    struct Vertex {
        Rgb colour;
        double x, y, z;
    };
    const Vertex axes[] = {
        {RED, 0, 0, 0.7},       {RED, 0.4, 0, 0.7},      {RED, 0.4, 0, 0.7},      {RED, 0.32, 0.08, 0.7},
        {RED, 0.4, 0, 0.7},     {RED, 0.32, -0.08, 0.7}, {GREEN, 0, 0, 0.7},      {GREEN, 0, 0.4, 0.7},
        {GREEN, 0, 0.4, 0.7},   {GREEN, -0.08, 0.32, 0.7}, {GREEN, 0, 0.4, 0.7},  {GREEN, 0.08, 0.32, 0.7},
        {BLUE, 0, 0, 0.7},      {BLUE, 0, 0, 1.1},       {BLUE, 0, 0, 1.1},       {BLUE, -0.08, 0.08, 1.02},
        {BLUE, 0, 0, 1.1},      {BLUE, 0.08, -0.08, 1.02},
    };
    const double out = 0.04, inset = 0.02, half = 2.55;
    const Vertex cube[] = {
        {CUBE_WALL, L - out, L - inset, -half}, {CUBE_WALL, H + out, L - inset, -half},
        {CUBE_WALL, H + out, L - inset, half},  {CUBE_WALL, L - out, L - inset, half},
        {CUBE_WALL, L - inset, L - out, -half}, {CUBE_WALL, L - inset, H + out, -half},
        {CUBE_WALL, L - inset, H + out, half},  {CUBE_WALL, L - inset, L - out, half},
        {CUBE_FLOOR, L - out, L - out, -half},  {CUBE_FLOOR, L - out, H + out, -half},
        {CUBE_FLOOR, H + out, H + out, -half},  {CUBE_FLOOR, H + out, L - out, -half},
    };
    const struct {
        int axes, cube;
    } cases[] = {{1, 0}, {0, 0}, {0, 1}, {1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "axes " << c.axes << ", cube " << c.cube);
        axesOn = c.axes;
        cubeOn = c.cube;
        View view;
        view.zoom = ZOOM_CUBE_IN;
        const auto primitives = capture(view);
        const ObjectSpace space = modelSpace(view);

        std::vector<FeedbackVertex> lineVertices;
        for (const auto& p : primitives)
            if (isLine(p)) lineVertices.insert(lineVertices.end(), p.vertices.begin(), p.vertices.end());
        ASSERT_EQ(lineVertices.size(), c.axes ? std::size(axes) : 0u);
        for (size_t k = 0; k < lineVertices.size(); ++k) {
            const auto o = space.toObject(lineVertices[k]);
            EXPECT_TRUE(is(lineVertices[k], axes[k].colour)) << "axis vertex " << k;
            EXPECT_NEAR(o[0], axes[k].x, 1e-4) << "axis vertex " << k;
            EXPECT_NEAR(o[1], axes[k].y, 1e-4) << "axis vertex " << k;
            EXPECT_NEAR(o[2], axes[k].z, 1e-4) << "axis vertex " << k;
        }

        std::set<size_t> corners;
        int cubeTriangles = 0;
        for (const auto& p : primitives) {
            if (!isPolygon(p) || !(all(p, CUBE_WALL) || all(p, CUBE_FLOOR))) continue;
            cubeTriangles += static_cast<int>(p.vertices.size()) - 2;
            for (const FeedbackVertex& v : p.vertices) {
                const auto o = space.toObject(v);
                size_t match = std::size(cube);
                for (size_t k = 0; k < std::size(cube); ++k)
                    if (is(v, cube[k].colour) && std::fabs(o[0] - cube[k].x) < 1e-4 &&
                        std::fabs(o[1] - cube[k].y) < 1e-4 && std::fabs(o[2] - cube[k].z) < 1e-4)
                        match = k;
                EXPECT_LT(match, std::size(cube)) << "cube vertex at " << o[0] << ", " << o[1] << ", " << o[2];
                corners.insert(match);
            }
        }
        EXPECT_EQ(cubeTriangles, c.cube ? 2 * 3 : 0);
        EXPECT_EQ(corners.size(), c.cube ? std::size(cube) : 0u);
    }
}

// In the window: at rest red points right, blue up, green away; the x dial at
// 180 turns the height down; the spin turns the scene about the vertical.
TEST_F(Surface3DTest, OrientationFollowsTheDialsAndTheSpin) {
    enum { RED_SHAFT = 0, GREEN_SHAFT = 3, BLUE_SHAFT = 6 };
    const struct {
        const char* what;
        View view;
        int shaft;
        int axis;       // 0 x right, 1 y up, 2 depth away
        double least;   // the tip's lead over the origin along that axis, in pixels or depth
    } cases[] = {
        {"red right", View{}, RED_SHAFT, 0, 20.0},
        {"blue up", View{}, BLUE_SHAFT, 1, 20.0},
        {"green away", View{}, GREEN_SHAFT, 2, 1e-4},
        {"upside down: blue down", View{0, ANGLE_X_AT_REST + 180}, BLUE_SHAFT, 1, -1e9},
        {"spun a quarter: red away", View{90}, RED_SHAFT, 2, 1e-4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<FeedbackPrimitive> lines;
        for (const auto& p : capture(c.view))
            if (isLine(p)) lines.push_back(p);
        ASSERT_EQ(lines.size(), 9u);
        const FeedbackVertex& origin = lines[c.shaft].vertices[0];
        const FeedbackVertex& tip = lines[c.shaft].vertices[1];
        const double lead[] = {tip.x - origin.x, tip.y - origin.y, tip.z - origin.z};
        if (c.least > -1e8) {
            EXPECT_GT(lead[c.axis], c.least);
        } else {
            EXPECT_LT(lead[c.axis], -20.0);
        }
    }
}

// Fog: exponential-squared towards blue-green while on, off otherwise; the
// background stays black either way.
TEST_F(Surface3DTest, FogFollowsItsSetting) {
    const View view{0, ANGLE_X_AT_REST, 0, 0, 0.0f, 0.0f};
    for (const int fog : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "fog " << fog);
        fogOn = fog;
        draw(view);
        EXPECT_EQ(glIsEnabled(GL_FOG), fog ? GL_TRUE : GL_FALSE);
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_FALSE(glIsEnabled(GL_DITHER));
        if (fog) {
            GLint mode = 0;
            GLfloat colour[4], density = 0;
            glGetIntegerv(GL_FOG_MODE, &mode);
            glGetFloatv(GL_FOG_COLOR, colour);
            glGetFloatv(GL_FOG_DENSITY, &density);
            EXPECT_EQ(mode, GL_EXP2);
            EXPECT_FLOAT_EQ(colour[0], 0.2f);
            EXPECT_FLOAT_EQ(colour[1], 0.5f);
            EXPECT_FLOAT_EQ(colour[2], 0.5f);
            EXPECT_FLOAT_EQ(colour[3], 0.3f);
            EXPECT_FLOAT_EQ(density, 0.039f);
        }
        const Image image = probe.readBack();
        const auto w = modelSpace(view).toWindow(0.5, -0.5, 0.0);
        const Pixel& px = image.at(static_cast<int>(w[0]), static_cast<int>(w[1]));
        if (fog) {
            // Faded from the pale surface (153, 153, 204) towards the fog (51, 128, 128).
            EXPECT_TRUE(px.r > 51 + 10 && px.r < 153 - 10) << px.r;
            EXPECT_TRUE(px.g > 128 && px.g < 153) << px.g;
            EXPECT_TRUE(px.b > 128 + 10 && px.b < 204 - 10) << px.b;
        } else {
            EXPECT_EQ(px.r, 153);
            EXPECT_EQ(px.g, 153);
            EXPECT_EQ(px.b, 204);
        }
        EXPECT_EQ(image.at(0, SIDE - 1).r + image.at(0, SIDE - 1).g + image.at(0, SIDE - 1).b, 0);
    }
}

}  // namespace
