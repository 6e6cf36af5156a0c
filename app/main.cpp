// Plimo: a ripple tank for school physics lessons.
#include "PlimoApp.h"
#include "PlimoWindow.h"

// Start the toolkit, build the window and run until the user quits.
int main(int argc, char* argv[]) {
    PlimoApp application("Plimo", "Plimo Fox");
    application.init(argc, argv);
    new PlimoWindow(&application);  // owned and destroyed by the application
    application.create();
    return application.run();
}
