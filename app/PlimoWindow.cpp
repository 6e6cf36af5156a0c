#include "PlimoWindow.h"

#include "PlimoApp.h"
#include "RippleIcon.h"
#include "ScrollingPage.h"
#include "WindowPlacement.h"
#include "WindowTitle.h"

#include <GL/gl.h>

namespace {

// Window
constexpr FXint WINDOW_WIDTH = 595;
constexpr FXint WINDOW_HEIGHT = 470;
/// The status line between help texts, where the toolkit would say "Ready.".
const char IDLE_STATUS_TEXT[] = "Gotowe.";
constexpr FXint VIEW_COLUMN_PAD = 10;   ///< margin around the simulation view
constexpr FXint PANEL_WIDTH = 160;      ///< the control panel keeps this width
constexpr FXint PANEL_PAD = 1;
constexpr FXint PAGE_PAD = 4;           ///< inside each tab page
constexpr FXuint PAGE_OPTS = FRAME_THICK | FRAME_RAISED | LAYOUT_FILL_X | LAYOUT_FILL_Y;
constexpr FXint COLUMN_PAD = 1;         ///< the column on each tab page
constexpr FXint GROUP_PAD = 4;
constexpr FXint OPTIONS_GROUP_HEIGHT = 160;
constexpr FXint VIEW_TYPE_GROUP_HEIGHT = 320;
constexpr FXint EDITOR_SIZE = 140;      ///< the editor map is always 140 x 140
constexpr FXint DIAL_WIDTH = 60;
constexpr FXint ROTATION_MAX = 360;     ///< rotation dials run 0 ... 360 degrees
constexpr FXint ZOOM_MIN = -50;         ///< zoom dial range, in zoom units
constexpr FXint ZOOM_MAX = 660;
/// The smallest the window is made on a small screen, unless the screen
/// itself is smaller: the panel keeps its width beside a sliver of the view,
/// and the first page shows down to "Informacje...".
constexpr FXint MIN_VIEW_WIDTH = 40;
constexpr FXint MIN_WINDOW_WIDTH = PANEL_WIDTH + 2 * VIEW_COLUMN_PAD + MIN_VIEW_WIDTH;
constexpr FXint MIN_WINDOW_HEIGHT = 215;
/// How long to wait for the window manager to say how it frames the window;
/// one that answers does so at once.
constexpr FXuint FRAME_ANSWER_MS = 500;
/// The simulation view shows one frame per display refresh where the driver
/// can wait for it: the steps then go at the display's pace, which a class
/// can follow, not at a fast computer's thousand frames a second.
constexpr int VIEW_SWAP_INTERVAL = 1;
/// The map presents at once: a step that redraws it as well as the view then
/// waits for one refresh, not two.
constexpr int MAP_SWAP_INTERVAL = 0;

// Buttons: raised, thick, full width, pads left, right, top, bottom.
constexpr FXuint BUTTON_OPTS = FRAME_RAISED | FRAME_THICK | LAYOUT_FILL_X;
constexpr FXint BUTTON_PAD_X = 10;
constexpr FXint BUTTON_PAD_Y = 5;
constexpr FXuint CHECK_OPTS = CHECKBUTTON_NORMAL | LAYOUT_SIDE_LEFT;
constexpr FXuint DIAL_OPTS = DIAL_CYCLIC | DIAL_HORIZONTAL | FRAME_RAISED | FRAME_THICK | LAYOUT_FIX_WIDTH;
constexpr FXuint GROOVE = SEPARATOR_GROOVE | LAYOUT_FILL_X;

}  // namespace

// clang-format off
FXDEFMAP(PlimoWindow) PlimoWindowMap[] = {
    //________Message_Type___ID____________________________Message_Handler__________
    FXMAPFUNC(SEL_DESTROY,            0,                          PlimoWindow::onDestroyed),
    FXMAPFUNC(SEL_PAINT,              PlimoWindow::ID_CANVAS,     PlimoWindow::onCanvasPaint),
    FXMAPFUNC(SEL_CONFIGURE,          PlimoWindow::ID_CANVAS,     PlimoWindow::onViewConfigure),
    FXMAPFUNC(SEL_COMMAND,            PlimoWindow::ID_START,      PlimoWindow::onCmdStart),
    FXMAPFUNC(SEL_UPDATE,             PlimoWindow::ID_START,      PlimoWindow::onUpdStart),
    FXMAPFUNC(SEL_COMMAND,            PlimoWindow::ID_PAUSE,      PlimoWindow::onCmdPause),
    FXMAPFUNC(SEL_UPDATE,             PlimoWindow::ID_PAUSE,      PlimoWindow::onUpdPause),
    FXMAPFUNC(SEL_CHORE,              PlimoWindow::ID_CHORE,      PlimoWindow::onChoreStep),
    FXMAPFUNC(SEL_CHORE,              PlimoWindow::ID_FRAME,      PlimoWindow::onChoreFrame),
    FXMAPFUNC(SEL_LEFTBUTTONPRESS,    PlimoWindow::ID_CANVAS,     PlimoWindow::onViewLeftBtnPress),
    FXMAPFUNC(SEL_LEFTBUTTONRELEASE,  PlimoWindow::ID_CANVAS,     PlimoWindow::onViewLeftBtnRelease),
    FXMAPFUNC(SEL_RIGHTBUTTONPRESS,   PlimoWindow::ID_CANVAS,     PlimoWindow::onViewRightBtnPress),
    FXMAPFUNC(SEL_RIGHTBUTTONRELEASE, PlimoWindow::ID_CANVAS,     PlimoWindow::onViewRightBtnRelease),
    FXMAPFUNC(SEL_MOTION,             PlimoWindow::ID_CANVAS,     PlimoWindow::onViewMotion),
    FXMAPFUNC(SEL_PAINT,              PlimoWindow::ID_EDITCANVAS, PlimoWindow::onEditPaint),
    FXMAPFUNC(SEL_CONFIGURE,          PlimoWindow::ID_EDITCANVAS, PlimoWindow::onEditConfigure),
    FXMAPFUNC(SEL_LEFTBUTTONPRESS,    PlimoWindow::ID_EDITCANVAS, PlimoWindow::onEditLeftBtnPress),
    FXMAPFUNC(SEL_LEFTBUTTONRELEASE,  PlimoWindow::ID_EDITCANVAS, PlimoWindow::onEditLeftBtnRelease),
    FXMAPFUNC(SEL_MOTION,             PlimoWindow::ID_EDITCANVAS, PlimoWindow::onEditMotion),
    FXMAPFUNC(SEL_RIGHTBUTTONRELEASE, PlimoWindow::ID_EDITCANVAS, PlimoWindow::onEditRightBtnRelease),
    FXMAPFUNC(SEL_RIGHTBUTTONPRESS,   PlimoWindow::ID_EDITCANVAS, PlimoWindow::onIgnore),
    FXMAPFUNC(SEL_COMMAND,            PlimoWindow::ID_ABOUT,      PlimoWindow::onCmdAbout),
    FXMAPFUNC(SEL_UPDATE,             PlimoWindow::ID_ABOUT,      PlimoWindow::onIgnore),
    FXMAPFUNC(SEL_COMMAND,            PlimoWindow::ID_CLEAR,      PlimoWindow::onCmdClear),
    FXMAPFUNC(SEL_UPDATE,             PlimoWindow::ID_CLEAR,      PlimoWindow::onIgnore),
    FXMAPFUNC(SEL_COMMAND,            PlimoWindow::ID_AUTOROTATE, PlimoWindow::onCmdAutoRotate),
    FXMAPFUNC(SEL_UPDATE,             PlimoWindow::ID_AUTOROTATE, PlimoWindow::onUpdAutoRotate),
    FXMAPFUNC(SEL_COMMAND,            PlimoWindow::ID_PULSATION,  PlimoWindow::onCmdPulsation),
    FXMAPFUNC(SEL_COMMAND,            PlimoWindow::ID_LINES2D,    PlimoWindow::onCmdLines2D),
    FXMAPFUNC(SEL_COMMAND,            PlimoWindow::ID_FLAT2D,     PlimoWindow::onCmdFlat2D),
    FXMAPFUNC(SEL_COMMAND,            PlimoWindow::ID_MODEL3D,    PlimoWindow::onCmdModel3D),
    FXMAPFUNC(SEL_COMMAND,            PlimoWindow::ID_FOG,        PlimoWindow::onCmdFog),
    FXMAPFUNC(SEL_UPDATE,             PlimoWindow::ID_FOG,        PlimoWindow::onUpdFog),
    FXMAPFUNC(SEL_COMMAND,            PlimoWindow::ID_CUBE,       PlimoWindow::onCmdCube),
    FXMAPFUNC(SEL_UPDATE,             PlimoWindow::ID_CUBE,       PlimoWindow::onUpdCube),
    FXMAPFUNC(SEL_COMMAND,            PlimoWindow::ID_CHECKER3D,  PlimoWindow::onCmdChecker3D),
    FXMAPFUNC(SEL_COMMAND,            PlimoWindow::ID_LINES3D,    PlimoWindow::onCmdLines3D),
    FXMAPFUNC(SEL_CHANGED,            PlimoWindow::ID_ZOOM,       PlimoWindow::onChgZoom),
    FXMAPFUNC(SEL_CHANGED,            PlimoWindow::ID_ROTX,       PlimoWindow::onChgRotX),
    FXMAPFUNC(SEL_CHANGED,            PlimoWindow::ID_ROTY,       PlimoWindow::onChgRotY),
    FXMAPFUNC(SEL_CHANGED,            PlimoWindow::ID_ROTZ,       PlimoWindow::onChgRotZ),
    // A dial turned by the wheel, or let go after a drag, reports SEL_COMMAND only.
    FXMAPFUNC(SEL_COMMAND,            PlimoWindow::ID_ZOOM,       PlimoWindow::onChgZoom),
    FXMAPFUNC(SEL_COMMAND,            PlimoWindow::ID_ROTX,       PlimoWindow::onChgRotX),
    FXMAPFUNC(SEL_COMMAND,            PlimoWindow::ID_ROTY,       PlimoWindow::onChgRotY),
    FXMAPFUNC(SEL_COMMAND,            PlimoWindow::ID_ROTZ,       PlimoWindow::onChgRotZ),
    FXMAPFUNC(SEL_COMMAND,            PlimoWindow::ID_AXES,       PlimoWindow::onCmdAxes),
    FXMAPFUNC(SEL_UPDATE,             PlimoWindow::ID_AXES,       PlimoWindow::onIgnore),
};
// clang-format on

FXIMPLEMENT(PlimoWindow, FXMainWindow, PlimoWindowMap, ARRAYNUMBER(PlimoWindowMap))

// Build the widget tree top to bottom, then start the simulation.
PlimoWindow::PlimoWindow(FXApp* app)
    : FXMainWindow(app, WINDOW_TITLE, nullptr, nullptr, DECOR_ALL, 0, 0, WINDOW_WIDTH, WINDOW_HEIGHT, 0, 0, 0, 0,
                   0, 0),
      viewTypeGroup(this) {
    setMiniIcon(new FXGIFIcon(app, ripple_gif));

    rotateCursor = app->getDefaultCursor(DEF_ROTATE_CURSOR);
    arrowCursor = app->getDefaultCursor(DEF_ARROW_CURSOR);
    zoomCursor = app->getDefaultCursor(DEF_DRAGH_CURSOR);
    moveCursor = app->getDefaultCursor(DEF_MOVE_CURSOR);

    statusbar = new FXStatusBar(this, LAYOUT_SIDE_BOTTOM | LAYOUT_FILL_X);
    // The toolkit's own idle text is English; it shows from the start.
    statusbar->getStatusLine()->setNormalText(IDLE_STATUS_TEXT);
    statusbar->getStatusLine()->setText(IDLE_STATUS_TEXT);

    auto* mainRow = new FXHorizontalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);

    auto* viewColumn = new FXVerticalFrame(mainRow, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, VIEW_COLUMN_PAD,
                                           VIEW_COLUMN_PAD, VIEW_COLUMN_PAD, VIEW_COLUMN_PAD);
    viewTitle = new FXLabel(viewColumn, "Widok Symulacji (OpenGL).", nullptr, JUSTIFY_CENTER_X | LAYOUT_FILL_X);
    viewTitleRule = new FXHorizontalSeparator(viewColumn, GROOVE);
    auto* viewPanel = new FXVerticalFrame(viewColumn, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y,
                                          0, 0, 0, 0, 0, 0, 0, 0);
    glvisual = new FXGLVisual(app, VISUAL_DOUBLEBUFFER);
    canvas = new FXGLCanvas(viewPanel, glvisual, this, ID_CANVAS, LAYOUT_FILL_X | LAYOUT_FILL_Y);

    panelColumn = new FXVerticalFrame(mainRow, LAYOUT_FIX_WIDTH | LAYOUT_FILL_Y, 0, 0, PANEL_WIDTH, 0, PANEL_PAD,
                                      PANEL_PAD, PANEL_PAD, PANEL_PAD);
    tabBook = new FXTabBook(panelColumn, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
    // Each tab is labelled right after its page exists, as the pages are built.
    // A page scrolls where the window is too short for it (a small screen).
    auto page = [&](ScrollingPage*& scroller) {
        scroller = new ScrollingPage(tabBook);
        return new FXHorizontalFrame(scroller, PAGE_OPTS, 0, 0, 0, 0, PAGE_PAD, PAGE_PAD, PAGE_PAD, PAGE_PAD);
    };
    controlTab = new FXTabItem(tabBook, FXString::null, nullptr, 0);
    controlFrame = page(controlPage);
    controlTab->setText("Kontrola");
    viewTab = new FXTabItem(tabBook, FXString::null, nullptr, 0);
    viewFrame = page(viewPage);
    viewTab->setText("Widok");
    configTab = new FXTabItem(tabBook, FXString::null, nullptr, 0);
    configFrame = page(configPage);
    configTab->setText("Konfiguracja");

    new FXToolTip(app);

    buildControlPage();
    buildViewPage();
    buildConfigPage();

    spinAngle = 0.0;
    running = 1;
    chore = FALSE;
    queueStep();
    dragMode = DRAG_NONE;
    lineDragging = 0;
    editorMapStale = TRUE;  // never drawn yet
    editorMapFrames = 0;
    viewFrames = 0;
    framePending = FALSE;
    viewSwapInterval = mapSwapInterval = SwapIntervalAnswer{nullptr, -1};  // not asked yet
    lineStartX = lineStartY = lineEndX = lineEndY = 0.0f;
}

// "Kontrola": run control, exit and About.
void PlimoWindow::buildControlPage() {
    auto* column = new FXVerticalFrame(controlFrame, LAYOUT_FILL_Y, 0, 0, 0, 0, COLUMN_PAD, COLUMN_PAD, COLUMN_PAD,
                                       COLUMN_PAD);
    auto* group = new FXGroupBox(column, "Opcje Ogólne", FRAME_RIDGE | LAYOUT_FIX_HEIGHT, 0, 0, 0,
                                 OPTIONS_GROUP_HEIGHT, GROUP_PAD, GROUP_PAD, GROUP_PAD, GROUP_PAD);
    auto button = [&](const char* text, FXObject* target, FXSelector id) {
        return new FXButton(group, text, nullptr, target, id, BUTTON_OPTS, 0, 0, 0, 0, BUTTON_PAD_X, BUTTON_PAD_X,
                            BUTTON_PAD_Y, BUTTON_PAD_Y);
    };
    startButton = button("Start.\t\tStart Symulacji.", this, ID_START);
    pauseButton = button("&Pauza\t\tZatrzymaj Symulację.", this, ID_PAUSE);
    exitButton = button("&Wyjście\t\tWyjście z programu.", getApp(), FXApp::ID_QUIT);
    new FXHorizontalSeparator(group, SEPARATOR_RIDGE | LAYOUT_FILL_X);
    aboutButton = button("&Informacje...\t\tInformacje o programie \"Plimo\".", this, ID_ABOUT);
}

// "Widok": view type, rotation and zoom dials, 3-D options.
void PlimoWindow::buildViewPage() {
    auto* column = new FXVerticalFrame(viewFrame, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, COLUMN_PAD,
                                       COLUMN_PAD, COLUMN_PAD, COLUMN_PAD);
    // No frame option: the title shows without a frame.
    auto* group = new FXGroupBox(column, "Typ wizualizacji", LAYOUT_FIX_HEIGHT, 0, 0, 0, VIEW_TYPE_GROUP_HEIGHT,
                                 GROUP_PAD, GROUP_PAD, GROUP_PAD, GROUP_PAD);
    // The buttons report to the group, which keeps them exclusive and
    // forwards every change of mark to this window.
    auto radio = [&](const char* text, FXSelector id) {
        return viewTypeGroup.add(new FXRadioButton(group, text, &viewTypeGroup, id, RADIOBUTTON_NORMAL));
    };
    model3dRadio = radio("Model 3D\t\t Model trójwymiarowy.", ID_MODEL3D);
    checkerRadio = radio("Kratka 3D\t\t Model trójwymiarowy z szachownicą (kolor biały/kolor czarny na przemian). "
                         "Należy włączyć mgłę!",
                         ID_CHECKER3D);
    lines3dRadio = radio("Linie 3D\t\t\t\tTrójwymiarowy rendering przy pomocy linii.", ID_LINES3D);
    radio("Linie 2D\t\t Tryb rysowania wychylenia na liniach dwuwymiarowych, możliwość powiększenia.", ID_LINES2D);
    radio("Prosty 2D\t\t Tryb rysowania wychylenia przy pomocy koloru na ekranie. Najprostsza możliwość.",
          ID_FLAT2D);
    model3dRadio->setCheck(TRUE);
    new FXHorizontalSeparator(group, GROOVE);

    auto dial = [&](FXSelector id, const char* tip, FXint low, FXint high, const char* label) {
        auto* d = new FXDial(group, this, id, DIAL_OPTS, 0, 0, DIAL_WIDTH, 0);
        d->setTipText(tip);
        d->setRange(low, high);
        new FXLabel(group, label, nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X);
        return d;
    };
    rotXDial = dial(ID_ROTX, "Rotacja modelu wokół osi X.", 0, ROTATION_MAX, "Rotacja X");
    rotYDial = dial(ID_ROTY, "Rotacja modelu wokół osi Y.", 0, ROTATION_MAX, "Rotacja Y");
    rotZDial = dial(ID_ROTZ, "Rotacja modelu wokół osi Z.", 0, ROTATION_MAX, "Rotacja Z");
    zoomDial = dial(ID_ZOOM, "Powiększenie (przybliżenie) modelu.", ZOOM_MIN, ZOOM_MAX, "Powiększenie.");

    new FXHorizontalSeparator(column, GROOVE);
    auto check = [&](const char* text, FXSelector id, FXbool marked) {
        auto* c = new FXCheckButton(column, text, this, id, CHECK_OPTS);
        c->setCheck(marked);
        return c;
    };
    autoRotateCheck = check("Obracaj Modelem\t\t Obracaj model wokół osi Y bez ingerencji użytkownika.",
                            ID_AUTOROTATE, TRUE);
    fogCheck = check("Mgła\t\tDodaj mgłę do wizualizacji 3D.", ID_FOG, FALSE);
    cubeCheck = check("Sześcian\t\tUmieść model w trójwymiarowym sześcianie.", ID_CUBE, FALSE);
    axesCheck = check("Wektory XYZ\t\tPokazuj wektory jednostkowe dla lepszej orientacji.", ID_AXES, TRUE);
}

// "Konfiguracja": the editor map, Clear and pulsation.
void PlimoWindow::buildConfigPage() {
    auto* column = new FXVerticalFrame(configFrame, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, COLUMN_PAD,
                                       COLUMN_PAD, COLUMN_PAD, COLUMN_PAD);
    new FXHorizontalSeparator(column, GROOVE);
    new FXLabel(column, "Brzegi - Lewy Klawisz Myszy", nullptr, JUSTIFY_CENTER_X | LAYOUT_FILL_X);
    new FXLabel(column, "Źródła - Prawy Klawisz Myszy", nullptr, JUSTIFY_CENTER_X | LAYOUT_FILL_X);
    new FXHorizontalSeparator(column, GROOVE);
    // Fixed sizes win over the fill hints in a vertical frame: exactly 140 x 140.
    auto* editorPanel =
        new FXVerticalFrame(column, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0,
                            EDITOR_SIZE, EDITOR_SIZE, 0, 0, 0, 0);
    editGlvisual = new FXGLVisual(getApp(), VISUAL_DOUBLEBUFFER);
    editCanvas = new FXGLCanvas(editorPanel, editGlvisual, this, ID_EDITCANVAS, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    clearButton = new FXButton(column, "Czyść\t\tCzyść źródła i przeszkody.", nullptr, this, ID_CLEAR, BUTTON_OPTS,
                               0, 0, 0, 0, BUTTON_PAD_X, BUTTON_PAD_X, BUTTON_PAD_Y, BUTTON_PAD_Y);
    pulsationCheck = new FXCheckButton(column, "Pulsacja źródeł fali\t\t Aktywacja/Dezaktywacja źródeł fali.", this,
                                       ID_PULSATION, CHECK_OPTS);
    pulsationCheck->setCheck(TRUE);
}

// Create the windows and ask for each canvas's swap interval, then show the
// main window centred in the screen's free area, title bar and frame
// included. Where that area is too small for it (a projector at a low
// resolution, a panel taking room) the window shrinks to fit: the panel keeps
// its width and the view takes what is left. Whatever the window manager says
// of its panels and frames, the window and its title bar stay on the screen.
void PlimoWindow::create() {
    FXMainWindow::create();
    askSwapIntervals();
    const WorkArea screen{0, 0, getRoot()->getWidth(), getRoot()->getHeight()};
    const WindowBox box = placeWindow(screen, workArea(*getApp()), frameExtents(*this, FRAME_ANSWER_MS),
                                      WINDOW_WIDTH, WINDOW_HEIGHT, MIN_WINDOW_WIDTH, MIN_WINDOW_HEIGHT);
    position(box.x, box.y, box.width, box.height);
    show(PLACEMENT_DEFAULT);  // where it stands now
}

// Each canvas's context asks for its own interval, now that the canvases
// exist; the map's first: where the driver keeps one interval for the whole
// process, the last request holds, and the view's sets the pace. Read back
// once both have asked, which shows such a driver.
void PlimoWindow::askSwapIntervals() {
    struct Request {
        FXGLCanvas* canvas;
        int refreshes;
        SwapIntervalAnswer* answer;
    };
    const Request requests[] = {{editCanvas, MAP_SWAP_INTERVAL, &mapSwapInterval},
                                {canvas, VIEW_SWAP_INTERVAL, &viewSwapInterval}};
    for (const Request& request : requests) {
        if (!request.canvas->makeCurrent()) continue;
        request.answer->extension = askSwapInterval(request.refreshes);
        request.canvas->makeNonCurrent();
    }
    for (const Request& request : requests) {
        if (!request.canvas->makeCurrent()) continue;
        request.answer->readBack = readSwapInterval();
        request.canvas->makeNonCurrent();
    }
}

// Lay out as usual; while the window is too short for the panel's pages, the
// panel widens by their scroll bar, so the pages keep their 160 pixels and
// every text its full width. The page height does not depend on the width.
// A view too narrow for its title shows none rather than a cut one.
void PlimoWindow::layout() {
    FXMainWindow::layout();
    const FXint width = PANEL_WIDTH + (pagesCut() ? controlPage->scrollBarWidth() : 0);
    const bool titleFits = viewTitle->getDefaultWidth() <= canvas->getParent()->getWidth();
    if (panelColumn->getWidth() == width && (viewTitle->shown() != 0) == titleFits) return;
    panelColumn->setWidth(width);
    for (FXWindow* title : {static_cast<FXWindow*>(viewTitle), static_cast<FXWindow*>(viewTitleRule)}) {
        if (titleFits) title->show();
        else title->hide();
    }
    FXMainWindow::layout();
}

// All pages get the same height from the tab book; the tallest decides.
bool PlimoWindow::pagesCut() { return controlPage->cut() || viewPage->cut() || configPage->cut(); }

// A window torn down while the loop still runs (tests do) must leave no chore
// aimed at it. The visuals and the icon are not children, so they are freed
// here; each canvas goes before its visual, which it draws through.
PlimoWindow::~PlimoWindow() {
    getApp()->removeChore(this, ID_CHORE);
    getApp()->removeChore(this, ID_FRAME);
    delete canvas;
    delete editCanvas;
    delete glvisual;
    delete editGlvisual;
    delete getMiniIcon();
}

// The toolkit reports SEL_DESTROY only for a window destroyed by another
// client (a session manager, a crashed window manager, `xdotool windowclose`):
// our own destroy() forgets the window first. Nothing is left to show, so stop
// stepping and quit as a close request does, with no message.
long PlimoWindow::onDestroyed(FXObject* sender, FXSelector selector, void* event) {
    FXMainWindow::onDestroy(sender, selector, event);  // the toolkit forgets the X window
    running = 0;
    getApp()->removeChore(this, ID_CHORE);
    getApp()->removeChore(this, ID_FRAME);
    chore = FALSE;
    framePending = FALSE;
    getApp()->handle(this, FXSEL(SEL_COMMAND, FXApp::ID_QUIT), nullptr);
    return 1;
}

// Keep the simulation view's viewport on the whole canvas; the next frame shows
// it. Not on a canvas another client destroyed: as in drawing, Mesa would size
// its buffers from garbage, for seconds, while older resizes are worked off.
long PlimoWindow::onViewConfigure(FXObject*, FXSelector, void*) {
    if (!PlimoApp::windowDestroyed(canvas) && canvas->makeCurrent()) {
        glViewport(0, 0, canvas->getWidth(), canvas->getHeight());
        canvas->makeNonCurrent();
    }
    return 1;
}

// The map at a new size draws differently; draw it again at the next redraw.
long PlimoWindow::onEditConfigure(FXObject*, FXSelector, void*) {
    editorMapChanged();
    return 1;
}
