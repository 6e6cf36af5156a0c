/*
 * Holds the process-wide view and run settings at their start values; resetViewSettings restores
 * those same values, so both lists must change together.
 */
#include "ViewSettings.h"

int viewMode = VIEW_3D;
int checkerOn = 0;
int lines3dOn = 0;
int fogOn = 0;
int cubeOn = 0;
int axesOn = 1;
int autoRotate = 0;
int pulsationOn = 1;
// The dials start at zero; the simulation view adds its own half turn to rotX.
int rotX = 0;
int rotY = 0;
int rotZ = 0;
float zoom3d = 0.0f;
float zoom2d = 0.0f;

int toggleSetting(int& setting) {
    setting = setting ? 0 : 1;
    return setting;
}

void resetViewSettings() {
    viewMode = VIEW_3D;
    checkerOn = lines3dOn = fogOn = cubeOn = autoRotate = 0;
    axesOn = pulsationOn = 1;
    rotX = rotY = rotZ = 0;
    zoom3d = zoom2d = 0.0f;
}
