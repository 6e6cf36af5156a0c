// The two 2-D views of the simulation canvas: stacked profile lines and the
// flat colour map, both seen from the front through the same camera.
#include "Lens.h"
#include "Renderers.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

namespace {

// Camera of both 2-D views: from the front and a little to the right, far
// enough for the scaled field to fit.
constexpr double EYE_X = 5.0, EYE_Y = 0.0, EYE_Z = 90.0;

// Lines view: x is stretched 4 units more than y and z so the rows read as profiles.
constexpr float LINES_SCALE_X = 29.0f;
constexpr float LINES_SCALE_YZ = 25.0f;
constexpr float LINES_WIDTH = 1.0f;
/// 2.3 / 70: strip spacing per unit of height / width.
constexpr double STRIP_SPACING = 2.3 / GRID_LAST;
/// Strips drawn, top first: rows 70 down to 1.
constexpr int STRIPS = GRID_N - 1;
/// Segments per strip: cells 0 ... 69, each joined to its right neighbour.
constexpr int SEGMENTS = GRID_N - 1;
/// Horizontal step between profile points, 2/70 as a float (0.028571429).
constexpr float PROFILE_STEP = 2.0f / GRID_LAST;
/// Left end of every strip, and base height of the top one.
constexpr float STRIP_LEFT = -1.0f;
constexpr double STRIP_TOP = 1.0;
// Profile colour per unit of (displacement + offset): light blue at rest.
constexpr double PROFILE_OFFSET = 0.02;
constexpr double PROFILE_RED = 24.0, PROFILE_GREEN = 38.5, PROFILE_BLUE = 63.0;

// Flat view.
constexpr float FLAT_SCALE = 25.0f;
/// The flat view's smallest aspect: on a canvas at least as wide as high the
/// quotient is 1 or more anyway.
constexpr int MIN_FLAT_ASPECT = 1;
/// 1/70 as a float (0.014285714); the point is two of these of the canvas height.
constexpr float FLAT_CELL_FRACTION = 1.0f / GRID_LAST;
constexpr double FLAT_POINT_CELLS = 2.0;
constexpr int FLAT_FIRST = 1;
constexpr int FLAT_LAST = GRID_N - 2;
constexpr float FLAT_ORIGIN = -1.0f;
constexpr float FLAT_WALL_COLOUR[] = {0.8f, 0.6f, 0.4f};  // light brown
// Map colour per unit of (displacement + offset): dark brown at rest.
constexpr double MAP_OFFSET = 0.01;
constexpr double MAP_RED = 20.0, MAP_GREEN = 15.0, MAP_BLUE = 10.0;

// Projection and front camera, then the two nested levels that the view pops at its end.
void setUpFrontCamera(double aspect) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(FIELD_OF_VIEW, aspect, NEAR_PLANE, FAR_PLANE);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(EYE_X, EYE_Y, EYE_Z, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    glPushMatrix();
    glPushMatrix();
}

// Undoes the two levels of setUpFrontCamera.
void popFrontCamera() {
    glPopMatrix();
    glPopMatrix();
}

}  // namespace

// One line strip per row, each segment lifted by its cell's displacement and coloured by it.
void drawLines2D(WaveField& field, double width, double height, float zoom) {
    glDisable(GL_FOG);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    setUpFrontCamera(width / height);
    glScalef(zoom + LINES_SCALE_X, zoom + LINES_SCALE_YZ, zoom + LINES_SCALE_YZ);
    glLineWidth(LINES_WIDTH);

    const double spacing = height * STRIP_SPACING / width;
    const float* d = field.displacement;
    for (int s = 0; s < STRIPS; ++s) {
        const int b = GRID_LAST - s;
        const double offset = s * spacing;
        field.scratchPoint[0] = STRIP_LEFT;
        glBegin(GL_LINE_STRIP);
        for (int a = 0; a < SEGMENTS; ++a) {
            const double m = d[cellAt(a, b)] + PROFILE_OFFSET;
            glColor3f(static_cast<float>(PROFILE_RED * m), static_cast<float>(PROFILE_GREEN * m),
                      static_cast<float>(PROFILE_BLUE * m));
            field.scratchPoint[1] = static_cast<float>(d[cellAt(a, b)] + STRIP_TOP - offset);
            field.scratchPoint2[1] = static_cast<float>(d[cellAt(a + 1, b)] + STRIP_TOP - offset);
            glVertex2f(field.scratchPoint[0], field.scratchPoint[1]);
            glVertex2f(field.scratchPoint[0] + PROFILE_STEP, field.scratchPoint2[1]);
            field.scratchPoint[0] += PROFILE_STEP;
        }
        glEnd();
    }
    popFrontCamera();
}

// One square point per interior cell. The aspect is the integer quotient of
// the sizes, but at least 1: a quotient of 0 (a canvas narrower than high)
// would leave the projection empty and the view blank.
void drawFlat2D(WaveField& field, int width, int height, float zoom) {
    if (height == 0) return;  // no quotient to form; the caller skips such a canvas anyway
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    setUpFrontCamera(static_cast<double>(std::max(width / height, MIN_FLAT_ASPECT)));
    const float scale = zoom + FLAT_SCALE;
    glScalef(scale, scale, scale);
    glDisable(GL_FOG);
    glDisable(GL_BLEND);
    glDisable(GL_POINT_SMOOTH);

    const float pointSize = static_cast<float>(height * static_cast<double>(FLAT_CELL_FRACTION) * FLAT_POINT_CELLS);
    glPointSize(pointSize);
    const float dx = static_cast<float>(static_cast<double>(pointSize) / width);
    const float dy = static_cast<float>(static_cast<double>(pointSize) / height);

    const float* d = field.displacement;
    glBegin(GL_POINTS);
    field.scratchPoint[1] = FLAT_ORIGIN;
    for (field.curJ = FLAT_FIRST; field.curJ <= FLAT_LAST; ++field.curJ) {
        field.scratchPoint[0] = FLAT_ORIGIN;
        for (field.curI = FLAT_FIRST; field.curI <= FLAT_LAST; ++field.curI) {
            field.scratchPoint[0] += dx;
            const int at = cellAt(field.curI, field.curJ);
            if (field.cellFlags[at] & CELL_WALL) {
                glColor3fv(FLAT_WALL_COLOUR);
            } else {
                const double m = d[at] + MAP_OFFSET;
                glColor3f(static_cast<float>(MAP_RED * m), static_cast<float>(MAP_GREEN * m),
                          static_cast<float>(MAP_BLUE * m));
            }
            glVertex3fv(field.scratchPoint);
        }
        field.scratchPoint[1] += dy;
    }
    glEnd();
    popFrontCamera();
}
