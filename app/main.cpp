// Plimo: a ripple tank for school physics lessons.
#include "Fonts.h"
#include "PlimoWindow.h"

// Start the toolkit, build the window and run until the user quits.
int main(int argc, char* argv[]) {
    FXApp application("Plimo", "Plimo Fox");
    application.init(argc, argv);
    useFittingNormalFont(application);  // before the widgets take the font and it is created
    new PlimoWindow(&application);  // owned and destroyed by the application
    application.create();
    return application.run();
}
