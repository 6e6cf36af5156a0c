// Handlers of the control panel: options, view type, dials and Clear.
#include "PlimoWindow.h"

#include "ViewSettings.h"
#include "WaveField.h"

namespace {

// Set a control's mark to a 0/1 setting without sending a message.
template <class Button>
void showMark(Button* button, int value) {
    button->setCheck(value ? TRUE : FALSE);
}

// Fog, cube and automatic rotation only mean something in the 3-D view.
void enableIn3D(FXObject* sender) {
    auto* control = static_cast<FXWindow*>(sender);
    if (viewMode == VIEW_3D) control->enable();
    else control->disable();
}

}  // namespace

// While running, the next step shows the change anyway.
void PlimoWindow::redrawIfPaused() {
    if (!running) redrawSoon();
}

long PlimoWindow::onIgnore(FXObject*, FXSelector, void*) { return 1; }

long PlimoWindow::onCmdFog(FXObject*, FXSelector, void*) {
    showMark(fogCheck, toggleSetting(fogOn));
    redrawIfPaused();
    return 1;
}

long PlimoWindow::onCmdCube(FXObject*, FXSelector, void*) {
    showMark(cubeCheck, toggleSetting(cubeOn));
    redrawIfPaused();
    return 1;
}

long PlimoWindow::onCmdAxes(FXObject*, FXSelector, void*) {
    showMark(axesCheck, toggleSetting(axesOn));
    redrawIfPaused();
    return 1;
}

// Takes effect in the next step; nothing to redraw.
long PlimoWindow::onCmdAutoRotate(FXObject*, FXSelector, void*) {
    showMark(autoRotateCheck, toggleSetting(autoRotate));
    return 1;
}

// Takes effect in the next step; nothing to redraw.
long PlimoWindow::onCmdPulsation(FXObject*, FXSelector, void*) {
    showMark(pulsationCheck, toggleSetting(pulsationOn));
    return 1;
}

// Sent when "Kratka 3D" gains or loses its mark; either way the style flips.
long PlimoWindow::onCmdChecker3D(FXObject*, FXSelector, void*) {
    showMark(checkerRadio, toggleSetting(checkerOn));
    viewMode = VIEW_3D;
    redrawIfPaused();
    return 1;
}

// Sent when "Linie 3D" gains or loses its mark; either way the style flips.
long PlimoWindow::onCmdLines3D(FXObject*, FXSelector, void*) {
    showMark(lines3dRadio, toggleSetting(lines3dOn));
    viewMode = VIEW_3D;
    redrawIfPaused();
    return 1;
}

long PlimoWindow::onCmdModel3D(FXObject*, FXSelector, void*) {
    viewMode = VIEW_3D;
    redrawIfPaused();
    return 1;
}

long PlimoWindow::onCmdLines2D(FXObject*, FXSelector, void*) {
    viewMode = VIEW_LINES_2D;
    redrawIfPaused();
    return 1;
}

long PlimoWindow::onCmdFlat2D(FXObject*, FXSelector, void*) {
    viewMode = VIEW_FLAT_2D;
    redrawIfPaused();
    return 1;
}

long PlimoWindow::onUpdFog(FXObject* sender, FXSelector, void*) {
    enableIn3D(sender);
    return 1;
}

long PlimoWindow::onUpdCube(FXObject* sender, FXSelector, void*) {
    enableIn3D(sender);
    return 1;
}

// The mark follows the setting at every update, whatever was set at construction.
long PlimoWindow::onUpdAutoRotate(FXObject* sender, FXSelector, void*) {
    showMark(autoRotateCheck, autoRotate);
    enableIn3D(sender);
    return 1;
}

long PlimoWindow::onChgRotX(FXObject*, FXSelector, void*) {
    rotX = rotXDial->getValue();
    redrawIfPaused();
    return 1;
}

long PlimoWindow::onChgRotY(FXObject*, FXSelector, void*) {
    rotY = rotYDial->getValue();
    redrawIfPaused();
    return 1;
}

long PlimoWindow::onChgRotZ(FXObject*, FXSelector, void*) {
    rotZ = rotZDial->getValue();
    redrawIfPaused();
    return 1;
}

// One dial, two zooms: the view shown when it turns decides which one moves.
long PlimoWindow::onChgZoom(FXObject*, FXSelector, void*) {
    const float value = static_cast<float>(zoomDial->getValue());
    if (viewMode == VIEW_3D) zoom3d = value;
    else if (viewMode == VIEW_LINES_2D) zoom2d = value;
    redrawIfPaused();
    return 1;
}

// Clear at once, running or not, and show the empty map even mid-drag (the
// redraw leaves the map alone then; otherwise it has just drawn it).
long PlimoWindow::onCmdClear(FXObject*, FXSelector, void*) {
    waveField.clearScene();
    editorMapChanged();
    redrawSoon();
    if (lineDragging) drawEditorMap(nullptr);
    return 1;
}
