// The main window as built and run: layout, texts, the step chore, Start and
// Pause, the spin, and frames skipped on a canvas with no area.
#include "window_fixture.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace {

TEST_F(WindowTest, OpensCentredWithItsTitleIconAndFirstTab) {
    EXPECT_EQ(window->getWidth(), 595);
    EXPECT_EQ(window->getHeight(), 470);
    FXWindow* root = testApp()->getRootWindow();
    EXPECT_EQ(window->getX(), (root->getWidth() - 595) / 2);
    EXPECT_EQ(window->getY(), (root->getHeight() - 470) / 2);
    EXPECT_STREQ(window->getTitle().text(), "PlimoPL v1.2, wersja dla \"Vartolin\", autor: Dalmorek");
    ASSERT_NE(window->getMiniIcon(), nullptr);
    EXPECT_EQ(window->getMiniIcon()->getWidth(), 16);
    EXPECT_EQ(window->getMiniIcon()->getHeight(), 16);
    EXPECT_EQ(window->tabBook->getCurrent(), 0);
    EXPECT_STREQ(window->controlTab->getText().text(), "Kontrola");
    EXPECT_STREQ(window->viewTab->getText().text(), "Widok");
    EXPECT_STREQ(window->configTab->getText().text(), "Konfiguracja");
}

TEST_F(WindowTest, WidgetTextsSplitIntoLabelTipAndHelp) {
    // The & of a label becomes an Alt hot key and leaves the shown text.
    struct Row { FXLabel* widget; const char* label; const char* help; FXuint hotKey; };
    const Row rows[] = {
        {window->startButton, "Start.", "Start Symulacji.", 0},
        {window->pauseButton, "Pauza", "Zatrzymaj Symulację.", MKUINT(KEY_p, ALTMASK)},
        {window->exitButton, "Wyjście", "Wyjście z programu.", MKUINT(KEY_w, ALTMASK)},
        {window->aboutButton, "Informacje...", "Informacje o programie \"Plimo\".", MKUINT(KEY_i, ALTMASK)},
        {window->clearButton, "Czyść", "Czyść źródła i przeszkody.", 0},
        {window->model3dRadio, "Model 3D", " Model trójwymiarowy.", 0},
        {window->lines3dRadio, "Linie 3D", "", 0},
        {window->fogCheck, "Mgła", "Dodaj mgłę do wizualizacji 3D.", 0},
        {window->cubeCheck, "Sześcian", "Umieść model w trójwymiarowym sześcianie.", 0},
        {window->pulsationCheck, "Pulsacja źródeł fali", " Aktywacja/Dezaktywacja źródeł fali.", 0},
    };
    for (const Row& row : rows) {
        EXPECT_STREQ(row.widget->getText().text(), row.label);
        EXPECT_STREQ(row.widget->getHelpText().text(), row.help) << row.label;
        EXPECT_TRUE(row.widget->getTipText().empty()) << row.label;
        if (row.hotKey) {
            EXPECT_TRUE(window->getAccelTable()->hasAccel(row.hotKey)) << row.label;
        }
    }
    EXPECT_STREQ(window->zoomDial->getTipText().text(), "Powiększenie (przybliżenie) modelu.");
    for (FXWindow* w = window->model3dRadio->getParent()->getFirst(); w; w = w->getNext())
        if (auto* radio = dynamic_cast<FXRadioButton*>(w); radio && radio->getText() == "Prosty 2D") {
            EXPECT_STREQ(radio->getHelpText().text(),
                         " Tryb rysowania wychylenia przy pomocy koloru na ekranie. Najprostsza możliwość.");
        }
    // Between help texts (and over "Linie 3D", whose help is empty) the status line is Polish too.
    EXPECT_STREQ(window->statusbar->getStatusLine()->getNormalText().text(), "Gotowe.");
    EXPECT_STREQ(window->statusbar->getStatusLine()->getText().text(), "Gotowe.");
    EXPECT_STREQ(window->rotXDial->getTipText().text(), "Rotacja modelu wokół osi X.");
    // The exit button quits the application directly.
    EXPECT_EQ(window->exitButton->getTarget(), testApp());
    EXPECT_EQ(window->exitButton->getSelector(), static_cast<FXSelector>(FXApp::ID_QUIT));
}

TEST_F(WindowTest, ControlsStartAsTheSettingsSay) {
    EXPECT_TRUE(window->model3dRadio->getCheck());
    EXPECT_FALSE(window->checkerRadio->getCheck());
    EXPECT_FALSE(window->fogCheck->getCheck());
    EXPECT_FALSE(window->cubeCheck->getCheck());
    EXPECT_TRUE(window->axesCheck->getCheck());
    EXPECT_TRUE(window->pulsationCheck->getCheck());
    for (FXDial* dial : {window->rotXDial, window->rotYDial, window->rotZDial, window->zoomDial}) {
        EXPECT_EQ(dial->getValue(), 0);
        EXPECT_EQ(dial->getRevolutionIncrement(), 360);
    }
    FXint low, high;
    window->zoomDial->getRange(low, high);
    EXPECT_EQ(low, -50);
    EXPECT_EQ(high, 660);
    // The rotate check box is marked at construction, but follows the setting
    // (off) from its first update.
    EXPECT_TRUE(window->autoRotateCheck->getCheck());
    updateControls();
    EXPECT_FALSE(window->autoRotateCheck->getCheck());
}

// From a size that shows every page whole (the tests' font is taller than
// the program's), a larger window grows the simulation view only.
TEST_F(WindowTest, ResizingChangesOnlyTheSimulationView) {
    window->resize(700, 600);
    drainEvents();
    const FXint canvasWidth = window->canvas->getWidth(), canvasHeight = window->canvas->getHeight();
    EXPECT_EQ(window->tabBook->getParent()->getWidth(), 160);
    EXPECT_EQ(window->editCanvas->getWidth(), 140);
    EXPECT_EQ(window->editCanvas->getHeight(), 140);

    window->resize(800, 640);
    drainEvents();
    EXPECT_EQ(window->tabBook->getParent()->getWidth(), 160);
    EXPECT_EQ(window->editCanvas->getWidth(), 140);
    EXPECT_EQ(window->editCanvas->getHeight(), 140);
    EXPECT_EQ(window->canvas->getWidth(), canvasWidth + 100);
    EXPECT_EQ(window->canvas->getHeight(), canvasHeight + 40);

    // The canvas hears of its new size from the server, after the window's
    // own resize has come back: wait for that rather than for one pass.
    GLint viewport[4] = {0, 0, 0, 0};
    auto viewportFollowed = [&] {
        if (!window->canvas->makeCurrent()) return false;
        glGetIntegerv(GL_VIEWPORT, viewport);
        window->canvas->makeNonCurrent();
        return viewport[2] == window->canvas->getWidth() && viewport[3] == window->canvas->getHeight();
    };
    EXPECT_TRUE(runEventLoopUntil(viewportFollowed, 10000))
        << "viewport " << viewport[2] << "x" << viewport[3] << ", canvas " << window->canvas->getWidth() << "x"
        << window->canvas->getHeight();
}

TEST_F(WindowTest, RunsFromTheStartWithStartDisabled) {
    EXPECT_EQ(window->running, 1);
    EXPECT_TRUE(testApp()->hasChore(window, PlimoWindow::ID_CHORE));
    updateControls();
    EXPECT_FALSE(window->startButton->isEnabled());
    EXPECT_TRUE(window->pauseButton->isEnabled());
    ASSERT_TRUE(runEventLoopUntil([] { return waveField.displacement[cellAt(34, 19)] != 0.0f; }, 5000))
        << "the waves spread without pressing Start";
    EXPECT_GT(sourcePhase, 0.0f);
}

TEST_F(WindowTest, PauseThenStartResumesFromTheSameFieldAndPhase) {
    runEventLoopFor(50);
    click(window->pauseButton);
    EXPECT_EQ(window->running, 0);
    EXPECT_FALSE(testApp()->hasChore(window, PlimoWindow::ID_CHORE));
    updateControls();
    EXPECT_TRUE(window->startButton->isEnabled());
    EXPECT_FALSE(window->pauseButton->isEnabled());

    const WaveField paused = waveField;
    const float pausedPhase = sourcePhase;
    runEventLoopFor(100);
    EXPECT_EQ(std::memcmp(&paused, &waveField, sizeof paused), 0) << "nothing moves while paused";
    EXPECT_EQ(sourcePhase, pausedPhase);

    click(window->startButton);
    ASSERT_TRUE(runEventLoopUntil([&] { return sourcePhase != pausedPhase; }, 5000));
    pause();
    // Replay from the paused state as many steps as the clock advanced.
    WaveField replay = paused;
    float phase = pausedPhase;
    for (int steps = 0; phase != sourcePhase && steps < 100000; ++steps) {
        phase = nextSourcePhase(phase, timeStep);
        replay.stepField(phase, timeStep, cellSpacingX, 1);
    }
    ASSERT_EQ(phase, sourcePhase);
    EXPECT_EQ(std::memcmp(replay.displacement, waveField.displacement, sizeof replay.displacement), 0);
    EXPECT_EQ(std::memcmp(replay.velocity, waveField.velocity, sizeof replay.velocity), 0);
}

// Alt+P and the clicks take effect from the very next event, with no idle
// pass (and so no update message) between them: a disabled button would
// ignore them. Each row is one quick sequence, pressed without a pause.
TEST_F(WindowTest, StartAndPauseAnswerTheNextEventAtOnce) {
    updateControls();  // the buttons as after start-up: Pause enabled
    auto altP = [&] {
        FXEvent event{};
        event.code = KEY_p;
        event.state = ALTMASK;
        window->handle(window, FXSEL(SEL_KEYPRESS, 0), &event);
        window->handle(window, FXSEL(SEL_KEYRELEASE, 0), &event);
    };
    auto startClick = [&] { click(window->startButton); };
    auto pauseClick = [&] { click(window->pauseButton); };
    struct Row {
        const char* name;
        std::vector<std::function<void()>> presses;
        int running;  ///< expected at the end
    };
    const Row rows[] = {
        {"Pauza, Start.", {pauseClick, startClick}, 1},
        {"Pauza, Start., Alt+P", {pauseClick, startClick, altP}, 0},
        {"Alt+P, Start., Alt+P, Start.", {altP, startClick, altP, startClick}, 1},
    };
    for (const Row& row : rows) {
        for (const auto& press : row.presses) press();
        EXPECT_EQ(window->running, row.running) << row.name;
        EXPECT_EQ(testApp()->hasChore(window, PlimoWindow::ID_CHORE), row.running == 1) << row.name;
        EXPECT_EQ(window->startButton->isEnabled(), row.running == 0) << row.name;
        EXPECT_EQ(window->pauseButton->isEnabled(), row.running == 1) << row.name;
        // Back to running with the buttons updated, for the next row.
        window->handle(window->startButton, FXSEL(SEL_COMMAND, PlimoWindow::ID_START), nullptr);
        updateControls();
    }
    pause();
}

TEST_F(WindowTest, SpinCountsOneToThreeSixtyThenOne) {
    pause();
    autoRotate = 1;
    window->spinAngle = 0.0;
    auto step = [&] {
        window->handle(testApp(), FXSEL(SEL_CHORE, PlimoWindow::ID_CHORE), nullptr);
        return window->spinAngle;
    };
    EXPECT_EQ(step(), 1.0);
    window->spinAngle = 359.0;
    EXPECT_EQ(step(), 360.0);
    EXPECT_EQ(step(), 1.0);
    autoRotate = 0;
    EXPECT_EQ(step(), 1.0) << "without rotation the model stays turned";
    pause();
}

TEST_F(WindowTest, FramesOfACanvasWithNoAreaAreSkipped) {
    pause();
    // A frame drawn sets the canvas's viewport to its size: a viewport left
    // as set here shows no frame was drawn (nor divided by the zero side).
    const GLint untouched[4] = {1, 2, 3, 4};
    auto viewportOf = [](FXGLCanvas* canvas, GLint* viewport) {
        ASSERT_TRUE(canvas->makeCurrent());
        glGetIntegerv(GL_VIEWPORT, viewport);
        canvas->makeNonCurrent();
    };
    ASSERT_TRUE(window->canvas->makeCurrent());
    glViewport(untouched[0], untouched[1], untouched[2], untouched[3]);
    window->canvas->makeNonCurrent();
    for (int mode : {VIEW_3D, VIEW_LINES_2D, VIEW_FLAT_2D}) {
        viewMode = mode;
        for (const auto& size : {std::pair{300, 0}, std::pair{0, 300}}) {
            window->canvas->resize(size.first, size.second);
            window->redrawViews();
            GLint viewport[4];
            viewportOf(window->canvas, viewport);
            EXPECT_TRUE(std::equal(viewport, viewport + 4, untouched))
                << "view " << mode << ", canvas " << size.first << "x" << size.second;
        }
    }
    window->tabBook->setCurrent(2);  // the map's page: shown, so a map with an area is drawn
    ASSERT_TRUE(runEventLoopUntil([&] { return window->configFrame->getParent()->shown() != 0; }, 10000));
    const FXuint framesBefore = window->editorMapFrames;
    window->editorMapChanged();
    window->redrawViews();
    ASSERT_EQ(window->editorMapFrames, framesBefore + 1);
    window->editCanvas->resize(0, 0);
    window->editorMapChanged();
    window->redrawViews();
    EXPECT_EQ(window->editorMapFrames, framesBefore + 1) << "a map of no area is not drawn";
}

}  // namespace
