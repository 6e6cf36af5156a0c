// The control panel driven with the toolkit's own events: the exclusive view
// type buttons, the options and their greying, the dials and Clear.
#include "window_fixture.h"

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// One switch of the view type: the button marked first, the one clicked next,
// and the settings that must hold afterwards.
struct ViewTypeCase {
    const char* from;
    const char* to;
    int viewMode, checkerOn, lines3dOn;
};

class ControlsTest : public WindowTest {
protected:
    FXRadioButton* radio(const char* label) {
        for (FXRadioButton* b : {window->model3dRadio, window->checkerRadio, window->lines3dRadio}) {
            if (b->getText() == label) return b;
        }
        // The two 2-D buttons are found through the group they sit in.
        FXWindow* group = window->model3dRadio->getParent();
        for (FXWindow* child = group->getFirst(); child; child = child->getNext()) {
            auto* button = dynamic_cast<FXRadioButton*>(child);
            if (button && button->getText() == label) return button;
        }
        ADD_FAILURE() << "no radio button " << label;
        return nullptr;
    }

    int markedCount() {
        int marked = 0;
        FXWindow* group = window->model3dRadio->getParent();
        for (FXWindow* child = group->getFirst(); child; child = child->getNext()) {
            auto* button = dynamic_cast<FXRadioButton*>(child);
            if (button && button->getCheck()) ++marked;
        }
        return marked;
    }
};

// Clicks on the view type while paused, with newer input waiting, draw no
// frame each; once the queue is worked off the last state is drawn, once.
TEST_F(ControlsTest, PausedClicksWithInputWaitingDrawOnlyTheLastState) {
    pause();
    click(radio("Linie 3D"));
    drainEvents();
    const FXuint framesBefore = window->viewFrames;

    queuePointerMove(window->statusbar);
    for (const char* name : {"Model 3D", "Linie 2D", "Kratka 3D", "Prosty 2D", "Model 3D", "Linie 3D"})
        click(radio(name));
    EXPECT_EQ(window->viewFrames, framesBefore) << "a frame drawn while newer input waited";
    EXPECT_TRUE(runEventLoopUntil([&] { return !window->framePending; }, 5000));
    runEventLoopFor(50);  // whatever else was queued is handled too
    EXPECT_EQ(window->viewFrames, framesBefore + 1) << "the last state is drawn once";

    EXPECT_EQ(viewMode, VIEW_3D);
    EXPECT_EQ(lines3dOn, 1);
    EXPECT_EQ(checkerOn, 0);
    const std::vector<unsigned long> shown = shownPixels(window->canvas);
    window->redrawViews();
    EXPECT_TRUE(shown == shownPixels(window->canvas)) << "the view shows an older state than the last";

    // With nothing waiting, a click draws at once, as before.
    const FXuint framesAfter = window->viewFrames;
    click(radio("Model 3D"));
    EXPECT_GT(window->viewFrames, framesAfter);
}

TEST_F(ControlsTest, ViewTypeButtonsAreExclusiveAndLoserReportsFirst) {
    const ViewTypeCase cases[] = {
        {"Kratka 3D", "Prosty 2D", VIEW_FLAT_2D, 0, 0},
        {"Model 3D", "Linie 3D", VIEW_3D, 0, 1},
        {"Linie 2D", "Model 3D", VIEW_3D, 0, 0},
        {"Kratka 3D", "Linie 3D", VIEW_3D, 0, 1},
        {"Linie 3D", "Linie 2D", VIEW_LINES_2D, 0, 0},
        {"Prosty 2D", "Kratka 3D", VIEW_3D, 1, 0},
    };
    for (bool keyboard : {false, true}) {
        for (const ViewTypeCase& c : cases) {
            SCOPED_TRACE(std::string(c.from) + " -> " + c.to + (keyboard ? " (keyboard)" : " (mouse)"));
            keyboard ? pressSpace(radio(c.from)) : click(radio(c.from));
            keyboard ? pressSpace(radio(c.to)) : click(radio(c.to));
            EXPECT_TRUE(radio(c.to)->getCheck());
            EXPECT_FALSE(radio(c.from)->getCheck());
            EXPECT_EQ(markedCount(), 1);
            EXPECT_EQ(viewMode, c.viewMode);
            EXPECT_EQ(checkerOn, c.checkerOn);
            EXPECT_EQ(lines3dOn, c.lines3dOn);
            EXPECT_EQ(window->checkerRadio->getCheck(), c.checkerOn != 0);
            EXPECT_EQ(window->lines3dRadio->getCheck(), c.lines3dOn != 0);
        }
    }
}

TEST_F(ControlsTest, ClickOnTheMarkedButtonChangesNothing) {
    click(radio("Kratka 3D"));
    ASSERT_EQ(checkerOn, 1);
    click(radio("Kratka 3D"));
    pressSpace(radio("Kratka 3D"));
    EXPECT_EQ(checkerOn, 1) << "a second command would have toggled it off";
    EXPECT_TRUE(window->checkerRadio->getCheck());
    EXPECT_EQ(markedCount(), 1);
}

// Records the commands a radio group forwards: sender and data, in order.
struct CommandLog : public FXObject {
    std::vector<std::pair<FXObject*, void*>> commands;
    long handle(FXObject* sender, FXSelector, void* data) override {
        commands.emplace_back(sender, data);
        return 1;
    }
};

// A group takes every button it is given: with ten, the last one marked still
// loses its mark, and reports it, when the first is clicked.
TEST_F(ControlsTest, RadioGroupTakesEveryButtonItIsGiven) {
    constexpr int BUTTONS = 10;
    CommandLog log;
    ExclusiveRadioGroup group(&log);
    auto* frame = new FXMainWindow(testApp(), "radio group");
    FXRadioButton* buttons[BUTTONS];
    for (FXRadioButton*& button : buttons) button = group.add(new FXRadioButton(frame, "b", &group, 0));
    frame->create();
    buttons[BUTTONS - 1]->setCheck(TRUE);

    click(buttons[0]);
    EXPECT_TRUE(buttons[0]->getCheck());
    EXPECT_FALSE(buttons[BUTTONS - 1]->getCheck()) << "the tenth button kept its mark";
    ASSERT_EQ(log.commands.size(), 2u);
    EXPECT_EQ(log.commands[0], std::make_pair(static_cast<FXObject*>(buttons[BUTTONS - 1]), static_cast<void*>(nullptr)))
        << "the loser reports first, with data 0";
    EXPECT_EQ(log.commands[1].first, buttons[0]);
    delete frame;
}

TEST_F(ControlsTest, OptionsToggleTheirSettingsAndMarks) {
    struct Option { FXCheckButton* button; int* setting; int start; };
    const Option options[] = {
        {window->fogCheck, &fogOn, 0},         {window->cubeCheck, &cubeOn, 0},
        {window->axesCheck, &axesOn, 1},       {window->pulsationCheck, &pulsationOn, 1},
        {window->autoRotateCheck, &autoRotate, 0},
    };
    updateControls();
    for (const Option& o : options) {
        SCOPED_TRACE(o.button->getText().text());
        EXPECT_EQ(*o.setting, o.start);
        click(o.button);
        EXPECT_EQ(*o.setting, 1 - o.start);
        EXPECT_EQ(o.button->getCheck(), *o.setting != 0);
        click(o.button);
        EXPECT_EQ(*o.setting, o.start);
        EXPECT_EQ(o.button->getCheck(), *o.setting != 0);
    }
}

TEST_F(ControlsTest, ThreeDOptionsGreyOutIn2DAndKeepTheirMarks) {
    click(window->fogCheck);
    click(window->autoRotateCheck);
    ASSERT_EQ(fogOn, 1);
    click(radio("Prosty 2D"));
    updateControls();
    for (FXCheckButton* b : {window->fogCheck, window->cubeCheck, window->autoRotateCheck})
        EXPECT_FALSE(b->isEnabled()) << b->getText().text();
    EXPECT_TRUE(window->axesCheck->isEnabled());
    EXPECT_TRUE(window->pulsationCheck->isEnabled());
    click(window->fogCheck);  // greyed: ignores the click
    EXPECT_EQ(fogOn, 1);
    EXPECT_TRUE(window->fogCheck->getCheck());
    EXPECT_TRUE(window->autoRotateCheck->getCheck());

    click(radio("Model 3D"));
    updateControls();
    for (FXCheckButton* b : {window->fogCheck, window->cubeCheck, window->autoRotateCheck})
        EXPECT_TRUE(b->isEnabled()) << b->getText().text();
    EXPECT_EQ(fogOn, 1);
    EXPECT_EQ(autoRotate, 1);
}

// A dial reports its value as the user turns it: SEL_CHANGED while dragging,
// SEL_COMMAND from the wheel. Both must reach the settings.
void turnDial(FXDial* dial, FXint value, FXuint how) {
    dial->setValue(value);
    dial->getTarget()->handle(dial, FXSEL(how, dial->getSelector()), reinterpret_cast<void*>(static_cast<FXival>(value)));
}

TEST_F(ControlsTest, DialsSetRotationAndTheZoomOfTheShownView) {
    for (FXuint how : {SEL_CHANGED, SEL_COMMAND}) {
        resetViewSettings();
        turnDial(window->rotXDial, 30, how);
        turnDial(window->rotYDial, 40, how);
        turnDial(window->rotZDial, 350, how);
        EXPECT_EQ(rotX, 30);
        EXPECT_EQ(rotY, 40);
        EXPECT_EQ(rotZ, 350);

        turnDial(window->zoomDial, 77, how);
        EXPECT_EQ(zoom3d, 77.0f);
        EXPECT_EQ(zoom2d, 0.0f);
        click(radio("Linie 2D"));
        EXPECT_EQ(window->zoomDial->getValue(), 77) << "a mode switch leaves the dial where it is";
        EXPECT_EQ(zoom2d, 0.0f);
        turnDial(window->zoomDial, -20, how);
        EXPECT_EQ(zoom2d, -20.0f);
        EXPECT_EQ(zoom3d, 77.0f);
        click(radio("Prosty 2D"));
        turnDial(window->zoomDial, 500, how);
        EXPECT_EQ(zoom2d, -20.0f);
        EXPECT_EQ(zoom3d, 77.0f);
        click(radio("Model 3D"));
    }
}

TEST_F(ControlsTest, WheelOnADialTurnsTheModel) {
    FXEvent wheel = pointerAt(5, 5, 5, 5);
    wheel.code = 120;  // one notch
    send(window->rotYDial, SEL_MOUSEWHEEL, wheel);
    EXPECT_NE(window->rotYDial->getValue(), 0);
    EXPECT_EQ(rotY, window->rotYDial->getValue());
}

TEST_F(ControlsTest, ClearEmptiesTheFieldWhileRunningAndKeepsRunning) {
    runEventLoopFor(30);
    click(window->clearButton);
    EXPECT_EQ(waveField.countFlag(CELL_WALL), 0);
    EXPECT_EQ(waveField.countFlag(CELL_SOURCE), 0);
    for (int at = 0; at < GRID_CELLS; ++at) ASSERT_EQ(waveField.displacement[at], 0.0f);
    EXPECT_EQ(window->running, 1);
    EXPECT_TRUE(testApp()->hasChore(window, PlimoWindow::ID_CHORE));
    const float phase = sourcePhase;
    ASSERT_TRUE(runEventLoopUntil([&] { return sourcePhase != phase; }, 5000));
    for (int at = 0; at < GRID_CELLS; ++at) ASSERT_EQ(waveField.displacement[at], 0.0f) << "nothing drives it";
}

class PausedControlTest;

// One control of the panel used while paused: the view it is used in (chosen
// first, so that the control makes a visible difference there), what the user
// does to it, and whether the picture must change.
struct PausedControl {
    const char* name;                  ///< the test's name
    const char* view;                  ///< radio button clicked first; "Model 3D" is the start
    void (*use)(PausedControlTest&);   ///< the user's click or turn
    bool changesPicture;               ///< false where only the next step shows it
    bool mapShown;                     ///< "Konfiguracja" shown, so the map is compared too
};

// Failures name the control, not its bytes.
void PrintTo(const PausedControl& control, std::ostream* out) { *out << control.name; }

// Each control, paused, from a state where it shows: the change is on the
// screen as soon as its handler returns, with no event handled meanwhile. The
// picture must differ from the one before and equal what a fresh redraw gives.
class PausedControlTest : public ControlsTest, public ::testing::WithParamInterface<PausedControl> {
public:
    using ControlsTest::radio;
    using WindowTest::click;
    using WindowTest::window;

    /// What the user sees: the simulation view, and the map when its page shows.
    std::vector<unsigned long> screen() {
        std::vector<unsigned long> pixels = shownPixels(window->canvas);
        if (GetParam().mapShown) {
            const std::vector<unsigned long> map = shownPixels(window->editCanvas);
            pixels.insert(pixels.end(), map.begin(), map.end());
        }
        return pixels;
    }
};

constexpr int CONFIG_PAGE = 2;  ///< the tab that holds the editor map

TEST_P(PausedControlTest, ShowsItsChangeAsSoonAsItsHandlerReturns) {
    const PausedControl& control = GetParam();
    pause();
    click(radio(control.view));
    if (control.mapShown) {
        window->tabBook->setCurrent(CONFIG_PAGE);
        ASSERT_TRUE(runEventLoopUntil([&] { return window->configFrame->getParent()->shown() != 0; }, 10000));
    }
    drainEvents();
    window->redrawViews();
    const std::vector<unsigned long> before = screen();

    control.use(*this);
    const std::vector<unsigned long> shown = screen();
    window->redrawViews();
    const std::vector<unsigned long> fresh = screen();

    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(shown == fresh) << "the screen is not what a redraw of the new state shows";
    if (control.changesPicture)
        EXPECT_FALSE(shown == before) << "the screen still shows the state before";
    else
        EXPECT_TRUE(shown == before) << "the picture changed, though only the next step should show it";
}

// The dials as a drag turns them: SEL_CHANGED with the new value.
void turnTo(FXDial* dial, FXint value) { turnDial(dial, value, SEL_CHANGED); }

const PausedControl PAUSED_CONTROLS[] = {
    // name                 view         what the user does                                                   shows  map
    {"Mgla",                "Model 3D",  [](PausedControlTest& t) { t.click(t.window->fogCheck); },          true,  false},
    {"Szescian",            "Model 3D",  [](PausedControlTest& t) { t.click(t.window->cubeCheck); },         true,  false},
    {"WektoryXYZ",          "Model 3D",  [](PausedControlTest& t) { t.click(t.window->axesCheck); },         true,  false},
    {"ObracajModelem",      "Model 3D",  [](PausedControlTest& t) { t.click(t.window->autoRotateCheck); },   false, false},
    {"PulsacjaZrodelFali",  "Model 3D",  [](PausedControlTest& t) { t.click(t.window->pulsationCheck); },    false, false},
    // Each radio button as the one that gains the mark, from a view whose
    // picture the loser's own redraw leaves on the screen.
    {"Model3D",             "Linie 2D",  [](PausedControlTest& t) { t.click(t.radio("Model 3D")); },         true,  false},
    {"Kratka3D",            "Model 3D",  [](PausedControlTest& t) { t.click(t.radio("Kratka 3D")); },        true,  false},
    {"Linie3D",             "Model 3D",  [](PausedControlTest& t) { t.click(t.radio("Linie 3D")); },         true,  false},
    {"Linie2D",             "Model 3D",  [](PausedControlTest& t) { t.click(t.radio("Linie 2D")); },         true,  false},
    {"Prosty2D",            "Model 3D",  [](PausedControlTest& t) { t.click(t.radio("Prosty 2D")); },        true,  false},
    {"RotacjaX",            "Model 3D",  [](PausedControlTest& t) { turnTo(t.window->rotXDial, 30); },       true,  false},
    {"RotacjaY",            "Model 3D",  [](PausedControlTest& t) { turnTo(t.window->rotYDial, 40); },       true,  false},
    {"RotacjaZ",            "Model 3D",  [](PausedControlTest& t) { turnTo(t.window->rotZDial, 50); },       true,  false},
    {"ZoomIn3D",            "Model 3D",  [](PausedControlTest& t) { turnTo(t.window->zoomDial, 100); },      true,  false},
    {"ZoomInLinie2D",       "Linie 2D",  [](PausedControlTest& t) { turnTo(t.window->zoomDial, 100); },      true,  false},
    {"ZoomInProsty2D",      "Prosty 2D", [](PausedControlTest& t) { turnTo(t.window->zoomDial, 100); },      false, false},
    {"Czysc",               "Model 3D",  [](PausedControlTest& t) { t.click(t.window->clearButton); },       true,  true},
};

INSTANTIATE_TEST_SUITE_P(EveryControl, PausedControlTest, ::testing::ValuesIn(PAUSED_CONTROLS),
                         [](const ::testing::TestParamInfo<PausedControl>& info) { return std::string(info.param.name); });

}  // namespace
