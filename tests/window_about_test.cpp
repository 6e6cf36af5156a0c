// "&Informacje...": the simulation waits while About is open and runs after.
#include "window_fixture.h"

#include "AboutWindow.h"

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

}  // namespace
