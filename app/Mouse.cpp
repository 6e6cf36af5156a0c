// Mouse on both canvases: rotate and zoom drags on the simulation view, wall
// lines and sources on the editor map.
#include "PlimoWindow.h"

#include "MapPointer.h"
#include "PlimoApp.h"
#include "Renderers.h"
#include "ViewDrag.h"
#include "ViewSettings.h"
#include "WaveField.h"

#include <GL/gl.h>

namespace {
constexpr GLfloat POINTER_COLOUR[] = {1.0f, 1.0f, 0.0f};  ///< yellow marker under the pointer
/// Input on the editor map after which both views are drawn afresh.
constexpr unsigned int EDIT_REDRAWING_INPUT = QUEUED_MOTION | QUEUED_LEFT_RELEASE;
}

// The canvas holds the pointer grab during a drag, so it shows the cursor:
// set it there as well as on the window.
void PlimoWindow::showDragCursor(FXCursor* cursor) {
    setDefaultCursor(cursor);
    canvas->setDefaultCursor(cursor);
    canvas->setDragCursor(cursor);
}

long PlimoWindow::onViewLeftBtnPress(FXObject*, FXSelector, void*) {
    if (viewMode == VIEW_3D) {
        dragMode = DRAG_ROTATE;
        showDragCursor(rotateCursor);
    }
    return 1;
}

// Ends whatever drag is under way, a zoom drag too.
long PlimoWindow::onViewLeftBtnRelease(FXObject*, FXSelector, void*) {
    if (viewMode == VIEW_3D) {
        showDragCursor(arrowCursor);
        dragMode = DRAG_NONE;
    }
    return 1;
}

long PlimoWindow::onViewRightBtnPress(FXObject*, FXSelector, void*) {
    if (viewMode == VIEW_3D || viewMode == VIEW_LINES_2D) {
        dragMode = DRAG_ZOOM;
        showDragCursor(zoomCursor);
    }
    return 1;
}

long PlimoWindow::onViewRightBtnRelease(FXObject*, FXSelector, void*) {
    if (viewMode == VIEW_3D || viewMode == VIEW_LINES_2D) {
        dragMode = DRAG_NONE;
        showDragCursor(arrowCursor);
    }
    return 1;
}

// Rotate or zoom by the pointer's move; the dials follow without messages.
// Every move counts; only the frame is left to a newer move already waiting.
long PlimoWindow::onViewMotion(FXObject*, FXSelector, void* ptr) {
    const auto* event = static_cast<const FXEvent*>(ptr);
    applyViewDrag(dragMode, event->last_x - event->win_x, event->last_y - event->win_y);
    followDragOnDials();
    if (PlimoApp::pointerInputWaiting(canvas, QUEUED_MOTION)) return 1;
    redrawIfPaused();
    return 1;
}

// Move the dials to the values a drag gave; a dial clamps to its own range.
void PlimoWindow::followDragOnDials() {
    if (dragMode == DRAG_ROTATE) {
        rotXDial->setValue(rotX);
        rotYDial->setValue(rotY);
    }
    if (dragMode == DRAG_ZOOM) {
        if (viewMode == VIEW_3D) zoomDial->setValue(zoomDialValue(zoom3d));
        else if (viewMode == VIEW_LINES_2D) zoomDial->setValue(zoomDialValue(zoom2d));
    }
}

bool PlimoWindow::editorHasArea() const { return editCanvas->getWidth() > 0 && editCanvas->getHeight() > 0; }

// Keep the pointer, clamped to the editor map, as the line's end.
void PlimoWindow::storePointer(const FXEvent* event) {
    lineEndX = clampToCanvas(static_cast<float>(event->win_x), static_cast<float>(editCanvas->getWidth()));
    lineEndY = clampToCanvas(static_cast<float>(event->win_y), static_cast<float>(editCanvas->getHeight()));
}

float PlimoWindow::lineStartMapX() const { return mapXOfPixel(lineStartX, editCanvas->getWidth()); }
float PlimoWindow::lineStartMapY() const { return mapYOfPixel(lineStartY, editCanvas->getHeight()); }
float PlimoWindow::lineEndMapX() const { return mapXOfPixel(lineEndX, editCanvas->getWidth()); }
float PlimoWindow::lineEndMapY() const { return mapYOfPixel(lineEndY, editCanvas->getHeight()); }

// The map uncovered while paused (its tab opened, say) would otherwise show
// whatever was there before; mid-drag it keeps the preview.
long PlimoWindow::onEditPaint(FXObject*, FXSelector, void*) {
    drawEditorMap(lineDragging ? &PlimoWindow::drawPointerOverlay : nullptr);
    return 1;
}

// A press starts a wall line; a second press during the drag is ignored.
long PlimoWindow::onEditLeftBtnPress(FXObject*, FXSelector, void* ptr) {
    if (lineDragging) return 1;
    const auto* event = static_cast<const FXEvent*>(ptr);
    lineDragging = 1;
    lineStartX = static_cast<float>(event->win_x);
    lineStartY = static_cast<float>(event->win_y);
    return 1;
}

// Follow the pointer: the preview line and marks while dragging, the marker always.
// The frame is left to newer input that redraws both views anyway.
long PlimoWindow::onEditMotion(FXObject*, FXSelector, void* ptr) {
    if (!editorHasArea()) return 0;
    storePointer(static_cast<const FXEvent*>(ptr));
    if (lineDragging) {
        waveField.clearMarks();
        waveField.markLine(lineStartMapX(), lineStartMapY(), lineEndMapX(), lineEndMapY());
    }
    if (PlimoApp::pointerInputWaiting(editCanvas, EDIT_REDRAWING_INPUT)) return 1;
    drawEditorMap(&PlimoWindow::drawPointerOverlay);
    redrawViews();
    return 1;
}

// Over the editor map's cells: the preview line if dragging, then the pointer marker.
void PlimoWindow::drawPointerOverlay() {
    if (lineDragging) drawDragLine(waveField, lineStartMapX(), lineStartMapY(), lineEndMapX(), lineEndMapY());
    glColor3fv(POINTER_COLOUR);
    glBegin(GL_POINTS);
    glVertex2f(lineEndMapX(), lineEndMapY());
    glEnd();
}

// The line becomes wall from its start to the last pointer position seen.
long PlimoWindow::onEditLeftBtnRelease(FXObject*, FXSelector, void*) {
    if (!editorHasArea()) return 0;
    lineDragging = 0;
    waveField.addWallLine(lineStartMapX(), lineStartMapY(), lineEndMapX(), lineEndMapY());
    waveField.clearMarks();
    if (PlimoApp::pointerInputWaiting(editCanvas, EDIT_REDRAWING_INPUT)) return 1;
    drawEditorMap(nullptr);
    redrawViews();
    return 1;
}

// Toggle the source under the pointer and show it at once, paused or not.
long PlimoWindow::onEditRightBtnRelease(FXObject*, FXSelector, void* ptr) {
    // The toolkit lets the pointer go at any release; a line still drawn with
    // the left button keeps it, or its end would stop following outside the map.
    if (lineDragging) editCanvas->grab();
    if (!editorHasArea()) return 0;
    storePointer(static_cast<const FXEvent*>(ptr));
    waveField.toggleSource(lineEndMapX(), lineEndMapY());
    editorMapChanged();
    if (PlimoApp::pointerInputWaiting(editCanvas, EDIT_REDRAWING_INPUT)) return 1;
    redrawViews();
    return 1;
}
