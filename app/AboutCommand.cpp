// "&Informacje...": the About window, shown modally while the simulation waits.
#include "PlimoWindow.h"

#include "AboutWindow.h"
#include "PlimoApp.h"

// Pause, show About until it closes, then run again (also if paused before).
long PlimoWindow::onCmdAbout(FXObject*, FXSelector, void*) {
    onCmdPause(nullptr, 0, nullptr);
    AboutWindow about(this, "O Programie");
    about.setDestroyedCheck(PlimoApp::windowDestroyed);  // another client may destroy it (it then ends as if closed)
    about.execute(PLACEMENT_DEFAULT);
    onCmdStart(nullptr, 0, nullptr);
    return 1;
}
