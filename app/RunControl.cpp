// Run control: the step chore, Start and Pause, and the one redraw of both canvases.
#include "PlimoWindow.h"

#include "PlimoApp.h"
#include "Renderers.h"
#include "ViewSettings.h"
#include "WaveField.h"

#include <GL/gl.h>

namespace {

constexpr double FULL_TURN = 360.0;         ///< degrees; the spin wraps after it
constexpr double SPIN_PER_STEP = 1.0;       ///< degrees the model turns per step

}  // namespace

// A paint of the simulation view redraws it, and the map if that needs drawing.
long PlimoWindow::onCanvasPaint(FXObject*, FXSelector, void*) {
    redrawViews();
    return 1;
}

// One simulation step: spin, phase, field, picture, next chore.
long PlimoWindow::onChoreStep(FXObject*, FXSelector, void*) {
    chore = FALSE;  // the toolkit took it off its list before calling us
    if (autoRotate) {
        spinAngle += SPIN_PER_STEP;
        if (spinAngle > FULL_TURN) spinAngle -= FULL_TURN;
    }
    sourcePhase = nextSourcePhase(sourcePhase, timeStep);
    waveField.stepField(sourcePhase, timeStep, cellSpacingX, pulsationOn);
    redrawViews();
    queueStep();
    return 1;
}

// Chores are keyed by target and message, so a second one replaces the first.
void PlimoWindow::queueStep() {
    getApp()->addChore(this, ID_CHORE);
    chore = TRUE;
}

long PlimoWindow::onCmdStart(FXObject*, FXSelector, void*) {
    running = 1;
    queueStep();
    showRunState();
    return 1;
}

long PlimoWindow::onCmdPause(FXObject*, FXSelector, void*) {
    running = 0;
    if (chore) {
        getApp()->removeChore(this, ID_CHORE);
        chore = FALSE;
    }
    showRunState();
    return 1;
}

// The buttons take the new state at once: a disabled button ignores its hot
// key, so Alt+P pressed right after Start would be lost until the next idle
// update reaches it.
void PlimoWindow::showRunState() {
    if (running) {
        startButton->disable();
        pauseButton->enable();
    } else {
        startButton->enable();
        pauseButton->disable();
    }
}

// Start can be pressed only while paused.
long PlimoWindow::onUpdStart(FXObject* sender, FXSelector, void*) {
    auto* button = static_cast<FXWindow*>(sender);
    if (running) button->disable();
    else button->enable();
    return 1;
}

// Pause can be pressed only while running.
long PlimoWindow::onUpdPause(FXObject* sender, FXSelector, void*) {
    auto* button = static_cast<FXWindow*>(sender);
    if (running) button->enable();
    else button->disable();
    return 1;
}

// Draw now, unless input already waits: each click of a flood would otherwise
// draw a frame that the next one replaces (a thousand clicks on the view type
// kept the program deaf for half a minute). The frame is then drawn once,
// when the queue has been worked off, with whatever state the input left.
void PlimoWindow::redrawSoon() {
    if (!PlimoApp::inputWaiting(getApp())) {
        redrawViews();
        return;
    }
    framePending = TRUE;
    getApp()->addChore(this, ID_FRAME);
}

// The frame put off by redrawSoon, unless something has drawn it meanwhile
// (a redraw, or a step, which draws anyway). What drawing reads from the
// connection meanwhile is handled before the loop sleeps (PlimoApp).
long PlimoWindow::onChoreFrame(FXObject*, FXSelector, void*) {
    if (!framePending) return 1;
    redrawViews();
    return 1;
}

// The simulation view, then the editor map only if it would show something
// new: a step changes nothing on it. Mid-drag the preview must stay on screen
// between pointer motions. Any frame put off until now is drawn here.
void PlimoWindow::redrawViews() {
    framePending = FALSE;
    drawSimulationView();
    if (lineDragging || !editorMapStale) return;
    drawEditorMap(nullptr);
}

// Draw the simulation view in the current mode and present it. A canvas with
// no area is skipped: the renderers would divide by its size; so is one whose
// X window another client destroyed: the GL driver would fail on it, and
// Mesa's software driver then sizes its buffers from garbage, for seconds.
void PlimoWindow::drawSimulationView() {
    const FXint width = canvas->getWidth();
    const FXint height = canvas->getHeight();
    if (width <= 0 || height <= 0 || PlimoApp::windowDestroyed(canvas) || !canvas->makeCurrent()) return;
    glViewport(0, 0, width, height);
    drawSimulation(waveField, width, height, static_cast<int>(spinAngle));
    // Drawing takes long enough for the window to go meanwhile: look again.
    if (glvisual->isDoubleBuffer() && !PlimoApp::windowDestroyed(canvas)) canvas->swapBuffers();
    canvas->makeNonCurrent();
    ++viewFrames;
}

// Draw the editor map's cells and sources, then `overlay` if given, and
// present it. Skipped for a canvas with no area or no X window, and while its
// page is hidden: it is drawn when shown again. With an overlay the map stays
// to be redrawn plain (the pointer marker lasts one frame; a drag's preview is
// kept anyway).
void PlimoWindow::drawEditorMap(void (PlimoWindow::*overlay)()) {
    const FXint width = editCanvas->getWidth();
    const FXint height = editCanvas->getHeight();
    editorMapStale = TRUE;
    if (width <= 0 || height <= 0 || !editorMapShown() || PlimoApp::windowDestroyed(editCanvas) ||
        !editCanvas->makeCurrent()) return;
    glViewport(0, 0, width, height);
    drawEditorCells(waveField, width, height);
    drawSources(waveField, width, height);
    if (overlay) (this->*overlay)();
    if (editGlvisual->isDoubleBuffer() && !PlimoApp::windowDestroyed(editCanvas)) editCanvas->swapBuffers();
    editCanvas->makeNonCurrent();
    editorMapStale = overlay ? TRUE : FALSE;
    ++editorMapFrames;
}

void PlimoWindow::editorMapChanged() { editorMapStale = TRUE; }

// The map is on screen only while its tab page and every window above it are shown.
bool PlimoWindow::editorMapShown() const {
    for (const FXWindow* window = editCanvas; window; window = window->getParent()) {
        if (!window->shown()) return false;
    }
    return true;
}
