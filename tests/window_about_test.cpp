// "&Informacje...": the simulation waits while About is open and runs after.
#include "window_fixture.h"

#include "AboutWindow.h"

#include <X11/Xlib.h>

#include <string>

namespace {

// What the simulation looked like while the About window was up.
struct DuringAbout {
    int running = -1;
    bool chorePending = true;
    float phaseAtOpen = 0.0f, phaseAtClose = 0.0f;
    FXString title;
};

// Watches the modal About window from a timer, then closes it.
class AboutCloser : public FXObject {
    FXDECLARE(AboutCloser)
public:
    enum { ID_LOOK = 1, ID_CLOSE };
    PlimoWindow* window = nullptr;
    DuringAbout seen;
    long onLook(FXObject*, FXSelector, void*) {
        seen.running = window->running;
        seen.chorePending = testApp()->hasChore(window, PlimoWindow::ID_CHORE);
        seen.phaseAtOpen = sourcePhase;
        auto* dialog = dynamic_cast<AboutWindow*>(testApp()->getModalWindow());
        if (dialog) seen.title = dialog->getTitle();
        testApp()->addTimeout(this, ID_CLOSE, 150);
        return 1;
    }
    long onClose(FXObject*, FXSelector, void*) {
        seen.phaseAtClose = sourcePhase;
        if (FXWindow* dialog = testApp()->getModalWindow())
            dialog->handle(this, FXSEL(SEL_COMMAND, FXDialogBox::ID_CANCEL), nullptr);
        return 1;
    }
};

FXDEFMAP(AboutCloser) AboutCloserMap[] = {
    FXMAPFUNC(SEL_TIMEOUT, AboutCloser::ID_LOOK, AboutCloser::onLook),
    FXMAPFUNC(SEL_TIMEOUT, AboutCloser::ID_CLOSE, AboutCloser::onClose),
};
FXIMPLEMENT(AboutCloser, FXObject, AboutCloserMap, ARRAYNUMBER(AboutCloserMap))

TEST_F(WindowTest, AboutPausesTheSimulationAndAlwaysRunsItAfterwards) {
    for (bool pausedBefore : {false, true}) {
        SCOPED_TRACE(pausedBefore ? "paused before" : "running before");
        if (pausedBefore) pause();
        AboutCloser closer;
        closer.window = window;
        testApp()->addTimeout(&closer, AboutCloser::ID_LOOK, 50);
        click(window->aboutButton);  // returns when the modal loop ends

        EXPECT_EQ(closer.seen.running, 0);
        EXPECT_FALSE(closer.seen.chorePending);
        EXPECT_EQ(closer.seen.phaseAtClose, closer.seen.phaseAtOpen) << "the field stands still";
        EXPECT_STREQ(closer.seen.title.text(), "O Programie");
        EXPECT_EQ(window->running, 1);
        EXPECT_TRUE(testApp()->hasChore(window, PlimoWindow::ID_CHORE));
        updateControls();
        EXPECT_FALSE(window->startButton->isEnabled());
        runEventLoopFor(30);  // a timer left aimed at the dead dialog would fire here
    }
}

// Destroys the modal About window's X window through a connection of its own,
// as `xdotool windowclose` does; closes the dialog itself only as a rescue
// when the modal loop has not ended long after.
class AboutDestroyer : public FXObject {
    FXDECLARE(AboutDestroyer)
public:
    enum { ID_DESTROY = 1, ID_RESCUE };
    static constexpr FXuint RESCUE_MS = 5000;
    PlimoWindow* window = nullptr;
    bool destroyed = false;
    bool rescued = false;
    float phaseAtDestroy = 0.0f;
    long onDestroy(FXObject*, FXSelector, void*) {
        FXWindow* dialog = testApp()->getModalWindow();
        if (!dialog || !dialog->id()) return 1;
        Display* other = XOpenDisplay(DisplayString(static_cast<Display*>(testApp()->getDisplay())));
        if (!other) return 1;
        XDestroyWindow(other, static_cast<Window>(dialog->id()));
        XSync(other, False);
        XCloseDisplay(other);
        destroyed = true;
        phaseAtDestroy = sourcePhase;
        testApp()->addTimeout(this, ID_RESCUE, RESCUE_MS);
        return 1;
    }
    long onRescue(FXObject*, FXSelector, void*) {
        rescued = true;
        if (FXWindow* dialog = testApp()->getModalWindow())
            dialog->handle(this, FXSEL(SEL_COMMAND, FXDialogBox::ID_CANCEL), nullptr);
        return 1;
    }
};

FXDEFMAP(AboutDestroyer) AboutDestroyerMap[] = {
    FXMAPFUNC(SEL_TIMEOUT, AboutDestroyer::ID_DESTROY, AboutDestroyer::onDestroy),
    FXMAPFUNC(SEL_TIMEOUT, AboutDestroyer::ID_RESCUE, AboutDestroyer::onRescue),
};
FXIMPLEMENT(AboutDestroyer, FXObject, AboutDestroyerMap, ARRAYNUMBER(AboutDestroyerMap))

// Another client destroying "O Programie" ends it as its close box does: the
// modal loop returns, nothing is printed, and the simulation runs again.
TEST_F(WindowTest, AboutDestroyedByAnotherClientEndsLikeItsCloseBox) {
    AboutDestroyer destroyer;
    destroyer.window = window;
    testApp()->addTimeout(&destroyer, AboutDestroyer::ID_DESTROY, 100);
    testing::internal::CaptureStderr();
    click(window->aboutButton);  // returns when the modal loop ends
    drainEvents();
    const std::string printed = testing::internal::GetCapturedStderr();
    testApp()->removeTimeout(&destroyer, AboutDestroyer::ID_RESCUE);

    ASSERT_TRUE(destroyer.destroyed) << "the About window never showed";
    EXPECT_FALSE(destroyer.rescued) << "the modal loop went on after its window was gone";
    EXPECT_EQ(testApp()->getModalWindow(), nullptr);
    EXPECT_EQ(printed, "");
    EXPECT_EQ(window->running, 1);
    EXPECT_TRUE(runEventLoopUntil([&] { return sourcePhase != destroyer.phaseAtDestroy; }, 5000))
        << "the simulation does not run again";
    updateControls();
    EXPECT_FALSE(window->startButton->isEnabled());
    EXPECT_TRUE(window->pauseButton->isEnabled());
    EXPECT_NE(window->id(), 0u) << "the main window lives on";
}

}  // namespace
