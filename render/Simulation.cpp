// The simulation view as the window draws it, in one place: the window and the
// frame benchmark both call it, so the benchmark measures what users see.
#include "Renderers.h"
#include "ViewSettings.h"

#include <GL/gl.h>

namespace {

constexpr int MODEL_FLIP = 180;                 ///< the dials' zero shows the model upright
constexpr float ZOOM3D_PER_UNIT = 0.14285715f;  ///< nearest float to 1/7
constexpr float ZOOM2D_PER_UNIT = 0.125f;
constexpr float NO_LIFT = 0.0f;                 ///< the window never lifts the model

}  // namespace

// The renderer of the current mode with the dials' rotations and zooms.
void drawSimulation(WaveField& field, int width, int height, int spin) {
    switch (viewMode) {
    case VIEW_3D:
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawSurface3D(field, static_cast<double>(width) / static_cast<double>(height), spin, rotX + MODEL_FLIP, rotY,
                      rotZ, zoom3d * ZOOM3D_PER_UNIT, NO_LIFT);
        break;
    case VIEW_LINES_2D:
        drawLines2D(field, width, height, zoom2d * ZOOM2D_PER_UNIT);
        break;
    case VIEW_FLAT_2D:
        drawFlat2D(field, width, height, 0.0f);
        break;
    }
}
