// The 3-D view: camera, fog, the axis arrows, the partial cube, the rim and
// the mesh of cells in the solid, checkerboard or wire-lines style.
#include "Lens.h"
#include "Renderers.h"
#include "ViewSettings.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

/// Mesh vertices per side; vertex a lies between cells a - 1 and a.
constexpr double MESH_CELLS = GRID_LAST;
/// First and last cell drawn as part of the mesh (the border cells are not).
constexpr int FIRST_CELL = 1;
constexpr int LAST_CELL = GRID_N - 2;
/// First and last mesh vertex index.
constexpr int FIRST_VERTEX = 1;
constexpr int LAST_VERTEX = GRID_N - 1;

/// Flags that pin the surface to rest and make a cell a box.
constexpr std::int32_t WALL_LIKE = CELL_WALL | CELL_MARK;

/// Height of the wall boxes and of the rim, in model units.
constexpr float WALL_HEIGHT = 0.085f;

// Solid style: rest colour and how fast each component follows the height.
constexpr double REST_RED = 0.6, REST_GREEN = 0.6, REST_BLUE = 0.8;
constexpr double RED_PER_HEIGHT = 20.0, GREEN_PER_HEIGHT = 18.0, BLUE_PER_HEIGHT = 19.0;
/// The vertex height is twice the mean of its four cells: a visible magnification.
constexpr double HEIGHT_GAIN = 0.5;

constexpr float SOURCE_COLOUR[] = {1.0f, 1.0f, 0.1f};      // yellow
constexpr float WALL_SIDE_COLOUR[] = {0.3f, 0.3f, 0.1f};   // dark olive
constexpr float WALL_TOP_COLOUR[] = {0.6f, 0.5f, 0.4f};    // light brown
constexpr float RIM_COLOUR[] = {0.4f, 0.4f, 0.3f};
constexpr float WIRE_COLOUR[] = {1.0f, 1.0f, 1.0f};
constexpr float WIRE_WIDTH = 1.0f;

// Fog: exponential-squared towards a blue-green haze; the background stays black.
constexpr float FOG_COLOUR[] = {0.2f, 0.5f, 0.5f, 0.3f};
constexpr float FOG_DENSITY = 0.039f;

// Camera: looking at the field's centre from above, right and in front.
constexpr double EYE_X = 5.0, EYE_Y = 10.0, EYE_Z = 15.0;

/// Fixed tilt about x that, with the half turn added to the x dial, stands the height axis up.
constexpr double BASE_TILT = 80.0;
/// Scale of the model at zoom 0.
constexpr float BASE_SCALE = 6.0f;

// Axis arrows: common origin above the middle of the field, shaft length and
// the arrowheads' two points.
constexpr float AXIS_WIDTH = 4.0f;
constexpr float AXIS_BASE = 0.7f;
constexpr float AXIS_TIP = 0.4f;
constexpr float AXIS_HEAD_BACK = 0.32f;
constexpr float AXIS_HEAD_SIDE = 0.08f;
constexpr float AXIS_Z_TIP = 1.1f;
constexpr float AXIS_Z_HEAD = 1.02f;
constexpr float AXIS_X_COLOUR[] = {1.0f, 0.0f, 0.0f};  // red along the first index
constexpr float AXIS_Y_COLOUR[] = {0.0f, 1.0f, 0.0f};  // green along the second index
constexpr float AXIS_Z_COLOUR[] = {0.0f, 0.0f, 1.0f};  // blue along the height

// Cube: two walls and a floor just outside the mesh on its low-x and low-y sides.
constexpr float CUBE_WALL_COLOUR[] = {0.444f, 0.433f, 0.422f};
constexpr float CUBE_FLOOR_COLOUR[] = {0.2f, 0.2f, 0.2f};
constexpr double CUBE_MARGIN = 0.04;       // the cube's extent beyond the mesh
constexpr double CUBE_WALL_INSET = 0.02;   // the walls' distance outside the mesh
constexpr float CUBE_HALF_HEIGHT = 2.55f;  // floor at -2.55, wall tops at +2.55

/// The first checker cell of a frame is black: the parity is inverted before use.
constexpr int CHECKER_START = 1;

// True when cell (i, j) carries any bit of `flag`.
bool hasFlag(const WaveField& field, int i, int j, std::int32_t flag) {
    return (field.cellFlags[cellAt(i, j)] & flag) != 0;
}

// Emits mesh vertex (p, q) at its surface height.
void meshVertex(const WaveField& field, int p, int q) {
    glVertex3f(static_cast<float>(gridCoord(p)), static_cast<float>(gridCoord(q)),
               static_cast<float>(vertexHeight(field, p, q)));
}

// Emits the four corners of cell (a, b) in the fixed order.
void cellCorners(const WaveField& field, int a, int b) {
    meshVertex(field, a, b);
    meshVertex(field, a + 1, b);
    meshVertex(field, a + 1, b + 1);
    meshVertex(field, a, b + 1);
}

// Nine line segments, three per colour: shaft, then the two head strokes from the tip.
void drawAxes() {
    glLineWidth(AXIS_WIDTH);
    glBegin(GL_LINES);
    glColor3fv(AXIS_X_COLOUR);
    glVertex3f(0.0f, 0.0f, AXIS_BASE);
    glVertex3f(AXIS_TIP, 0.0f, AXIS_BASE);
    glVertex3f(AXIS_TIP, 0.0f, AXIS_BASE);
    glVertex3f(AXIS_HEAD_BACK, AXIS_HEAD_SIDE, AXIS_BASE);
    glVertex3f(AXIS_TIP, 0.0f, AXIS_BASE);
    glVertex3f(AXIS_HEAD_BACK, -AXIS_HEAD_SIDE, AXIS_BASE);
    glColor3fv(AXIS_Y_COLOUR);
    glVertex3f(0.0f, 0.0f, AXIS_BASE);
    glVertex3f(0.0f, AXIS_TIP, AXIS_BASE);
    glVertex3f(0.0f, AXIS_TIP, AXIS_BASE);
    glVertex3f(-AXIS_HEAD_SIDE, AXIS_HEAD_BACK, AXIS_BASE);
    glVertex3f(0.0f, AXIS_TIP, AXIS_BASE);
    glVertex3f(AXIS_HEAD_SIDE, AXIS_HEAD_BACK, AXIS_BASE);
    glColor3fv(AXIS_Z_COLOUR);
    glVertex3f(0.0f, 0.0f, AXIS_BASE);
    glVertex3f(0.0f, 0.0f, AXIS_Z_TIP);
    glVertex3f(0.0f, 0.0f, AXIS_Z_TIP);
    glVertex3f(-AXIS_HEAD_SIDE, AXIS_HEAD_SIDE, AXIS_Z_HEAD);
    glVertex3f(0.0f, 0.0f, AXIS_Z_TIP);
    glVertex3f(AXIS_HEAD_SIDE, -AXIS_HEAD_SIDE, AXIS_Z_HEAD);
    glEnd();
}

// Two side walls and a floor, open towards the high-x and high-y sides.
void drawCube() {
    const double low = gridCoord(FIRST_VERTEX), high = gridCoord(LAST_VERTEX);
    const float outLow = static_cast<float>(low - CUBE_MARGIN);
    const float outHigh = static_cast<float>(high + CUBE_MARGIN);
    const float wall = static_cast<float>(low - CUBE_WALL_INSET);
    const float bottom = -CUBE_HALF_HEIGHT, top = CUBE_HALF_HEIGHT;
    glBegin(GL_QUADS);
    glColor3fv(CUBE_WALL_COLOUR);
    glVertex3f(outLow, wall, bottom);
    glVertex3f(outHigh, wall, bottom);
    glVertex3f(outHigh, wall, top);
    glVertex3f(outLow, wall, top);
    glVertex3f(wall, outLow, bottom);
    glVertex3f(wall, outHigh, bottom);
    glVertex3f(wall, outHigh, top);
    glVertex3f(wall, outLow, top);
    glColor3fv(CUBE_FLOOR_COLOUR);
    glVertex3f(outLow, outLow, bottom);
    glVertex3f(outLow, outHigh, bottom);
    glVertex3f(outHigh, outHigh, bottom);
    glVertex3f(outHigh, outLow, bottom);
    glEnd();
}

// Four upright strips along the mesh's edges, one wall height tall.
void drawRim() {
    const float low = static_cast<float>(gridCoord(FIRST_VERTEX));
    const float high = static_cast<float>(gridCoord(LAST_VERTEX));
    glColor3fv(RIM_COLOUR);
    glBegin(GL_QUADS);
    glVertex3f(low, high, 0.0f);
    glVertex3f(high, high, 0.0f);
    glVertex3f(high, high, WALL_HEIGHT);
    glVertex3f(low, high, WALL_HEIGHT);
    glVertex3f(low, low, 0.0f);
    glVertex3f(high, low, 0.0f);
    glVertex3f(high, low, WALL_HEIGHT);
    glVertex3f(low, low, WALL_HEIGHT);
    glVertex3f(low, low, 0.0f);
    glVertex3f(low, high, 0.0f);
    glVertex3f(low, high, WALL_HEIGHT);
    glVertex3f(low, low, WALL_HEIGHT);
    glVertex3f(high, low, 0.0f);
    glVertex3f(high, high, 0.0f);
    glVertex3f(high, high, WALL_HEIGHT);
    glVertex3f(high, low, WALL_HEIGHT);
    glEnd();
}

// A box over wall cell (a, b); its sides towards wall neighbours along x are
// hidden anyway and are left out (the sides along y always stay).
void drawWallBox(const WaveField& field, int a, int b) {
    const float x0 = static_cast<float>(gridCoord(a)), x1 = static_cast<float>(gridCoord(a + 1));
    const float y0 = static_cast<float>(gridCoord(b)), y1 = static_cast<float>(gridCoord(b + 1));
    glBegin(GL_QUADS);
    glColor3fv(WALL_SIDE_COLOUR);
    glVertex3f(x0, y0, 0.0f);
    glVertex3f(x1, y0, 0.0f);
    glVertex3f(x1, y0, WALL_HEIGHT);
    glVertex3f(x0, y0, WALL_HEIGHT);
    glVertex3f(x0, y1, 0.0f);
    glVertex3f(x1, y1, 0.0f);
    glVertex3f(x1, y1, WALL_HEIGHT);
    glVertex3f(x0, y1, WALL_HEIGHT);
    if (!hasFlag(field, a - 1, b, CELL_WALL)) {
        glVertex3f(x0, y0, 0.0f);
        glVertex3f(x0, y1, 0.0f);
        glVertex3f(x0, y1, WALL_HEIGHT);
        glVertex3f(x0, y0, WALL_HEIGHT);
    }
    if (!hasFlag(field, a + 1, b, CELL_WALL)) {
        glVertex3f(x1, y0, 0.0f);
        glVertex3f(x1, y1, 0.0f);
        glVertex3f(x1, y1, WALL_HEIGHT);
        glVertex3f(x1, y0, WALL_HEIGHT);
    }
    glColor3fv(WALL_TOP_COLOUR);
    glVertex3f(x0, y0, WALL_HEIGHT);
    glVertex3f(x1, y0, WALL_HEIGHT);
    glVertex3f(x1, y1, WALL_HEIGHT);
    glVertex3f(x0, y1, WALL_HEIGHT);
    glEnd();
}

// An ordinary cell in the styles the settings select; `parity` is the checker state.
void drawOrdinaryCell(const WaveField& field, int a, int b, int& parity) {
    if (lines3dOn) {
        glLineWidth(WIRE_WIDTH);
        glColor3fv(WIRE_COLOUR);
        glBegin(GL_LINE_STRIP);
        cellCorners(field, a, b);
        glEnd();
    }
    if (checkerOn) {
        parity = parity ? 0 : 1;
        const float grey = static_cast<float>(parity);
        glColor3f(grey, grey, grey);
        glBegin(GL_QUADS);
        cellCorners(field, a, b);
        glEnd();
    }
    if (!checkerOn && !lines3dOn) {
        glBegin(GL_QUADS);
        vertexColour(field, a, b);
        meshVertex(field, a, b);
        vertexColour(field, a + 1, b);
        meshVertex(field, a + 1, b);
        vertexColour(field, a + 1, b + 1);
        meshVertex(field, a + 1, b + 1);
        vertexColour(field, a, b + 1);
        meshVertex(field, a, b + 1);
        glEnd();
    }
}

// The rim, then every interior cell, rows of the second index outermost.
void drawSurface(const WaveField& field) {
    drawRim();
    int parity = CHECKER_START;
    for (int b = FIRST_CELL; b <= LAST_CELL; ++b) {
        for (int a = FIRST_CELL; a <= LAST_CELL; ++a) {
            const std::int32_t flags = field.cellFlags[cellAt(a, b)];
            if (flags & CELL_SOURCE) {
                glColor3fv(SOURCE_COLOUR);
                glBegin(GL_QUADS);
                cellCorners(field, a, b);
                glEnd();
            } else if (flags & WALL_LIKE) {
                drawWallBox(field, a, b);
            } else {
                drawOrdinaryCell(field, a, b, parity);
            }
        }
    }
}

}  // namespace

// Vertex a sits on the boundary between cells a - 1 and a.
double gridCoord(int a) { return ((a - 0.5) * (1.0 / MESH_CELLS) - 0.5) * 2.0; }

// Walls and marks pin the surface; elsewhere it shows the displacement magnified.
double vertexHeight(const WaveField& field, int p, int q) {
    if (hasFlag(field, p - 1, q, WALL_LIKE) || hasFlag(field, p, q - 1, WALL_LIKE) ||
        hasFlag(field, p, q, WALL_LIKE) || hasFlag(field, p - 1, q - 1, WALL_LIKE))
        return 0.0;
    const float* d = field.displacement;
    return HEIGHT_GAIN * (static_cast<double>(d[cellAt(p - 1, q - 1)]) + d[cellAt(p - 1, q)] + d[cellAt(p, q)] +
                          d[cellAt(p, q - 1)]);
}

// Only the cell on the high-index side is tested for a source, so sources glow on their low sides.
void vertexColour(const WaveField& field, int p, int q) {
    if (hasFlag(field, p, q, CELL_SOURCE)) {
        glColor3fv(SOURCE_COLOUR);
        return;
    }
    const double h = vertexHeight(field, p, q);
    glColor3f(static_cast<float>(REST_RED + RED_PER_HEIGHT * h),
              static_cast<float>(REST_GREEN + GREEN_PER_HEIGHT * h),
              static_cast<float>(REST_BLUE + BLUE_PER_HEIGHT * h));
}

// Sets up the 3-D frame and draws the decorations and the surface in model space.
void drawSurface3D(WaveField& field, double aspect, int spin, int angleX, int angleY, int angleZ, float zoom,
                   float lift) {
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_DITHER);

    if (fogOn) {
        glEnable(GL_FOG);
        glFogi(GL_FOG_MODE, GL_EXP2);
        glFogfv(GL_FOG_COLOR, FOG_COLOUR);
        glFogf(GL_FOG_DENSITY, FOG_DENSITY);
    } else {
        glDisable(GL_FOG);
    }

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(FIELD_OF_VIEW, aspect, NEAR_PLANE, FAR_PLANE);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(EYE_X, EYE_Y, EYE_Z, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);

    glPushMatrix();
    glRotated(spin, 0.0, 1.0, 0.0);
    glRotated(angleX, 1.0, 0.0, 0.0);
    glRotated(angleY, 0.0, 1.0, 0.0);
    glRotated(angleZ, 0.0, 0.0, 1.0);

    glPushMatrix();
    glRotated(BASE_TILT, 1.0, 0.0, 0.0);
    const float scale = zoom + BASE_SCALE;
    glScalef(scale, scale, scale);
    glTranslatef(0.0f, 0.0f, lift);

    if (axesOn) drawAxes();
    if (cubeOn) drawCube();
    drawSurface(field);

    glPopMatrix();
    glPopMatrix();
}
