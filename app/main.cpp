// Plimo: a ripple tank for school physics lessons.
#include "Fonts.h"
#include "PlimoApp.h"
#include "PlimoWindow.h"
#include "Startup.h"
#include "TrialWindow.h"

// Answer --help or --version, or check the display and the fonts, build the
// window and run until the user quits.
int main(int argc, char* argv[]) {
    if (answerInfoOption(argc, argv)) return 0;
    PlimoApp application("Plimo", "Plimo Fox");
    if (const int failure = startToolkit(application, argc, argv)) return failure;
    // Before the widgets take the normal font and it is created.
    if (!useFittingNormalFont(application, measureMainWindow).drawable) return failStart({StartProblem::NO_FONT, ""});
    new PlimoWindow(&application);  // owned and destroyed by the application
    return createAndRun(application);
}
