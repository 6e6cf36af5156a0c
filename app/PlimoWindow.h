// The main window: the simulation view, the control panel with its three
// tabs and the editor map, the status bar; it runs the simulation as a chore.
#ifndef PLIMO_APP_PLIMOWINDOW_H
#define PLIMO_APP_PLIMOWINDOW_H

#include <fx.h>
#include <fx3d.h>

#include "ExclusiveRadioGroup.h"
#include "Platform.h"

class ScrollingPage;

/// The one main window. Owns its widgets through the toolkit's tree; the
/// cursors belong to the application and are only borrowed.
class PlimoWindow : public FXMainWindow {
    FXDECLARE(PlimoWindow)
protected:
    PlimoWindow() {}

public:
    /// Mouse drags on the simulation view.
    enum { DRAG_NONE = 0, DRAG_ROTATE = 2, DRAG_ZOOM = 3 };

    FXGLCanvas* canvas;            ///< the simulation view
    FXGLCanvas* editCanvas;        ///< the editor map, 140 x 140 pixels
    FXbool chore;                  ///< a step chore is queued (chores are keyed by target and message)
    int running;                   ///< 1 while the simulation runs; handlers redraw at once only when 0
    double spinAngle;              ///< automatic rotation, degrees, 1 ... 360 once started
    FXGLVisual* glvisual;          ///< visual of `canvas`
    FXGLVisual* editGlvisual;      ///< visual of `editCanvas`, a second object
    FXCheckButton* autoRotateCheck;
    FXCheckButton* pulsationCheck;
    FXCheckButton* fogCheck;
    FXCheckButton* cubeCheck;
    FXCheckButton* axesCheck;
    FXRadioButton* checkerRadio;
    FXRadioButton* lines3dRadio;
    FXLabel* viewTitle;            ///< "Widok Symulacji (OpenGL).", hidden where the view is too narrow for it
    FXHorizontalSeparator* viewTitleRule;  ///< the groove under the title, hidden with it
    FXVerticalFrame* panelColumn;  ///< the control panel, 160 pixels wide plus a scroll bar where cut
    FXTabBook* tabBook;
    ScrollingPage* controlPage;    ///< the scrolling pages that hold the three frames below
    ScrollingPage* viewPage;
    ScrollingPage* configPage;
    FXTabItem* controlTab;
    FXHorizontalFrame* controlFrame;
    FXTabItem* viewTab;
    FXHorizontalFrame* viewFrame;
    FXTabItem* configTab;
    FXHorizontalFrame* configFrame;
    FXButton* pauseButton;
    FXButton* clearButton;
    FXButton* startButton;
    FXButton* exitButton;
    FXButton* aboutButton;
    FXRadioButton* model3dRadio;
    FXStatusBar* statusbar;
    FXDial* rotXDial;
    FXDial* rotYDial;
    FXDial* rotZDial;
    FXDial* zoomDial;
    FXCursor* rotateCursor;        ///< shown during a rotate drag
    FXCursor* arrowCursor;         ///< shown outside drags
    FXCursor* zoomCursor;          ///< shown during a zoom drag
    FXCursor* moveCursor;          ///< fetched for completeness; nothing shows it
    int dragMode;                  ///< DRAG_NONE, DRAG_ROTATE or DRAG_ZOOM
    int lineDragging;              ///< 1 while a wall line is dragged on the editor map
    FXbool editorMapStale;         ///< the map shows something other than its cells and sources
    FXuint editorMapFrames;        ///< frames presented on the editor map so far
    FXuint viewFrames;             ///< frames presented on the simulation view so far
    FXbool framePending;           ///< a redraw waits for the input queued before it to be handled
    SwapIntervalAnswer viewSwapInterval;  ///< what the driver made of the view's request for one refresh per frame
    SwapIntervalAnswer mapSwapInterval;   ///< ... of the map's request for unsynced frames
    float lineStartX, lineStartY;  ///< pixel position where the wall line began, not clamped
    float lineEndX, lineEndY;      ///< latest pointer position over the editor map, clamped, pixels
    ExclusiveRadioGroup viewTypeGroup;  ///< makes the five view-type radio buttons exclusive

    enum {
        ID_CANVAS = FXMainWindow::ID_LAST,
        ID_EDITCANVAS,
        ID_UNUSED_2,  // positions kept free; nothing sends them
        ID_UNUSED_3,
        ID_START,
        ID_PAUSE,
        ID_ABOUT,
        ID_UNUSED_7,
        ID_CHORE,
        ID_CLEAR,
        ID_AUTOROTATE,
        ID_PULSATION,
        ID_LINES2D,
        ID_FLAT2D,
        ID_MODEL3D,
        ID_FOG,
        ID_CUBE,
        ID_CHECKER3D,
        ID_LINES3D,
        ID_UNUSED_19,
        ID_ZOOM,
        ID_ROTX,
        ID_ROTY,
        ID_ROTZ,
        ID_AXES,
        ID_FRAME,  ///< the chore that draws a frame put off while input waited
        ID_LAST
    };

    /// Builds the whole widget tree and queues the first step.
    explicit PlimoWindow(FXApp* app);
    /// Creates the windows, asks the driver to present the view's frames one
    /// per display refresh and the map's at once, and shows the main window,
    /// with its frame, centred in the screen's free area; on a smaller area it
    /// shrinks to fit (not below the panel and its first page while the screen
    /// holds them), and it always lies wholly on the screen, its title bar
    /// included.
    void create() override;
    ~PlimoWindow() override;
    /// Lays out the window; a window too short for the panel's pages widens
    /// the panel by the pages' scroll bar, so the pages keep their width, and
    /// a view too narrow for its title goes without it.
    void layout() override;

    /// Draws the simulation view in the current mode, then the editor map if
    /// it needs drawing, its page is shown and no wall line is dragged on it.
    void redrawViews();
    /// The field's walls or sources changed, or the map's size: the next
    /// redraw draws the map.
    void editorMapChanged();

    // The window's own X window destroyed by another client.
    long onDestroyed(FXObject*, FXSelector, void*);

    // Run control.
    long onCanvasPaint(FXObject*, FXSelector, void*);
    long onViewConfigure(FXObject*, FXSelector, void*);
    long onChoreStep(FXObject*, FXSelector, void*);
    long onChoreFrame(FXObject*, FXSelector, void*);
    long onCmdStart(FXObject*, FXSelector, void*);
    long onUpdStart(FXObject*, FXSelector, void*);
    long onCmdPause(FXObject*, FXSelector, void*);
    long onUpdPause(FXObject*, FXSelector, void*);

    // Controls of the panel.
    long onIgnore(FXObject*, FXSelector, void*);
    long onCmdFog(FXObject*, FXSelector, void*);
    long onCmdCube(FXObject*, FXSelector, void*);
    long onCmdAxes(FXObject*, FXSelector, void*);
    long onCmdAutoRotate(FXObject*, FXSelector, void*);
    long onCmdPulsation(FXObject*, FXSelector, void*);
    long onCmdChecker3D(FXObject*, FXSelector, void*);
    long onCmdLines3D(FXObject*, FXSelector, void*);
    long onCmdModel3D(FXObject*, FXSelector, void*);
    long onCmdLines2D(FXObject*, FXSelector, void*);
    long onCmdFlat2D(FXObject*, FXSelector, void*);
    long onUpdFog(FXObject*, FXSelector, void*);
    long onUpdCube(FXObject*, FXSelector, void*);
    long onUpdAutoRotate(FXObject*, FXSelector, void*);
    long onChgRotX(FXObject*, FXSelector, void*);
    long onChgRotY(FXObject*, FXSelector, void*);
    long onChgRotZ(FXObject*, FXSelector, void*);
    long onChgZoom(FXObject*, FXSelector, void*);
    long onCmdClear(FXObject*, FXSelector, void*);
    long onCmdAbout(FXObject*, FXSelector, void*);

    // Mouse on the simulation view.
    long onViewLeftBtnPress(FXObject*, FXSelector, void*);
    long onViewLeftBtnRelease(FXObject*, FXSelector, void*);
    long onViewRightBtnPress(FXObject*, FXSelector, void*);
    long onViewRightBtnRelease(FXObject*, FXSelector, void*);
    long onViewMotion(FXObject*, FXSelector, void*);

    // Mouse on the editor map, and its repaint.
    long onEditPaint(FXObject*, FXSelector, void*);
    long onEditConfigure(FXObject*, FXSelector, void*);
    long onEditLeftBtnPress(FXObject*, FXSelector, void*);
    long onEditLeftBtnRelease(FXObject*, FXSelector, void*);
    long onEditMotion(FXObject*, FXSelector, void*);
    long onEditRightBtnRelease(FXObject*, FXSelector, void*);

private:
    void buildControlPage();
    void buildViewPage();
    void buildConfigPage();
    bool pagesCut();
    void askSwapIntervals();
    void queueStep();
    void showRunState();
    void drawSimulationView();
    void drawEditorMap(void (PlimoWindow::*overlay)());
    void redrawIfPaused();
    void redrawSoon();
    void showDragCursor(FXCursor* cursor);
    void followDragOnDials();
    bool editorHasArea() const;
    bool editorMapShown() const;
    void storePointer(const FXEvent* event);
    void drawPointerOverlay();
    float lineStartMapX() const;
    float lineStartMapY() const;
    float lineEndMapX() const;
    float lineEndMapY() const;
};

#endif
