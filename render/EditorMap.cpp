// The editor map: every map cell as a square point, walls over a floor, the
// sources over them, and the preview of a wall line being dragged. Drawn in
// normalised device coordinates (the editor context keeps identity matrices).
#include "Renderers.h"

#include <GL/gl.h>

namespace {

/// Map cells per side: indices 1 ... 70 (cells with index 0 have no map area).
constexpr double MAP_CELLS = GRID_LAST;
constexpr int MAP_FIRST = 1;
constexpr int MAP_LAST = GRID_N - 1;
/// A point spans two steps: its own cell and half of each neighbour, so no gaps show.
constexpr double POINT_CELLS = 2.0;
/// Bottom-left corner of the map: cell (1, 1) is centred on it.
constexpr float MAP_ORIGIN = -1.0f;

constexpr float WALL_COLOUR[] = {0.8f, 0.5f, 0.2f};    // orange
constexpr float FLOOR_COLOUR[] = {0.3f, 0.2f, 0.1f};   // dark brown
constexpr float SOURCE_COLOUR[] = {1.0f, 1.0f, 0.0f};  // yellow
constexpr float DRAG_COLOUR[] = {0.9f, 0.6f, 0.4f};

/// The preview is single pixels: 101 samples, as many as the wall-line
/// operations take and with their step, but with t kept in a float where they
/// keep it in a double; the samples agree with theirs to within 2e-6 map
/// units (a ten-thousandth of a pixel), not bit for bit.
constexpr float DRAG_POINT_SIZE = 1.0f;
constexpr float DRAG_STEP = 0.01f;

// Square, unblended points of the given size.
void squarePoints(float size) {
    glDisable(GL_BLEND);
    glDisable(GL_POINT_SMOOTH);
    glPointSize(size);
}

// Walks cells 1 ... 70 bottom row first on the field's cursors; `paint` sets
// the colour of a cell from its flags and says whether it gets a point.
template <typename Paint>
void walkMapCells(WaveField& field, double width, double height, Paint paint) {
    const float pointSize = static_cast<float>(height * (1.0 / MAP_CELLS) * POINT_CELLS);
    squarePoints(pointSize);
    const float dx = static_cast<float>(pointSize / width);
    const float dy = static_cast<float>(pointSize / height);

    field.scratchPoint[0] = MAP_ORIGIN;
    field.scratchPoint[1] = MAP_ORIGIN;
    glBegin(GL_POINTS);
    for (field.curJ = MAP_FIRST; field.curJ <= MAP_LAST; ++field.curJ) {
        for (field.curI = MAP_FIRST; field.curI <= MAP_LAST; ++field.curI) {
            if (paint(field.cellFlags[cellAt(field.curI, field.curJ)])) glVertex3fv(field.scratchPoint);
            field.scratchPoint[0] += dx;
        }
        field.scratchPoint[0] = MAP_ORIGIN;
        field.scratchPoint[1] += dy;
    }
    glEnd();
}

}  // namespace

// Every map cell: walls orange, the rest dark brown.
void drawEditorCells(WaveField& field, double width, double height) {
    walkMapCells(field, width, height, [](std::int32_t flags) {
        glColor3fv((flags & CELL_WALL) ? WALL_COLOUR : FLOOR_COLOUR);
        return true;
    });
}

// The sources in yellow, over whatever the cells left.
void drawSources(WaveField& field, double width, double height) {
    walkMapCells(field, width, height, [](std::int32_t flags) {
        if (!(flags & CELL_SOURCE)) return false;
        glColor3fv(SOURCE_COLOUR);
        return true;
    });
}

// 101 one-pixel samples from (x0, y0) towards (x1, y1); t steps by a float 0.01.
void drawDragLine(WaveField& field, float x0, float y0, float x1, float y1) {
    squarePoints(DRAG_POINT_SIZE);
    glBegin(GL_POINTS);
    glColor3fv(DRAG_COLOUR);
    float t = 0.0f;
    double next = 0.0;
    do {
        field.scratchPoint[0] = static_cast<float>((1.0 - t) * x0 + static_cast<double>(t) * x1);
        field.scratchPoint[1] = static_cast<float>((1.0 - t) * y0 + static_cast<double>(t) * y1);
        glVertex3fv(field.scratchPoint);
        next = t + static_cast<double>(DRAG_STEP);
        t = static_cast<float>(next);
    } while (next <= 1.0);
    glEnd();
}
