// Plimo: a ripple tank for school physics lessons.
#include "Fonts.h"
#include "PlimoApp.h"
#include "PlimoWindow.h"
#include "Startup.h"
#include "TrialWindow.h"

// Answer --help or --version, or check the display, build the window and run
// until the user quits.
int main(int argc, char* argv[]) {
    if (answerInfoOption(argc, argv)) return 0;
    PlimoApp application("Plimo", "Plimo Fox");
    if (const int failure = startToolkit(application, argc, argv)) return failure;
    useFittingNormalFont(application, measureMainWindow);  // before the widgets take the font and it is created
    new PlimoWindow(&application);  // owned and destroyed by the application
    return createAndRun(application);
}
