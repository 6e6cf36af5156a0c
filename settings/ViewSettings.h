// How the wave field is shown and how the animation step behaves: plain
// process-wide values, written by the window's handlers and the mouse rules
// (input/), read by the renderers (render/) and the animation chore
// (app/RunControl.cpp). Booleans are ints holding 0 or 1.
#ifndef PLIMO_SETTINGS_VIEWSETTINGS_H
#define PLIMO_SETTINGS_VIEWSETTINGS_H

/// Values of `viewMode`: which renderer draws the simulation view.
enum {
    VIEW_3D = 1,        ///< the 3-D surface, in the style the flags choose
    VIEW_LINES_2D = 2,  ///< stacked profile lines
    VIEW_FLAT_2D = 3,   ///< flat colour map
};

extern int viewMode;     ///< VIEW_3D, VIEW_LINES_2D or VIEW_FLAT_2D
extern int checkerOn;    ///< 3-D checkerboard style
extern int lines3dOn;    ///< 3-D wire-lines style
extern int fogOn;        ///< fog in the 3-D view
extern int cubeOn;       ///< two walls and a floor around the 3-D model
extern int axesOn;       ///< axis arrows above the 3-D model
extern int rotX;         ///< rotation about x, degrees
extern int rotY;         ///< rotation about y, degrees
extern int rotZ;         ///< rotation about z, degrees
extern float zoom3d;     ///< zoom of the 3-D view (dial units; the scale gains 1/7 per unit)
extern float zoom2d;     ///< zoom of the 2-D lines view (dial units; the scale gains 1/8 per unit)

// The run control's two flags: read by the animation step, not by the renderers.
extern int autoRotate;   ///< the animation step turns the model one degree per step
extern int pulsationOn;  ///< the sources are driven

/// Toggles a 0/1 setting: 0 if it was non-zero, 1 otherwise; returns the new value.
int toggleSetting(int& setting);

/// Puts every setting back to its start value (tests start from a known state).
void resetViewSettings();

#endif
