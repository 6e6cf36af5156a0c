// The toolkit's settings on Windows live in the system registry, which no
// file of another kind can stand in for: its init reads them as it does.
#include "Platform.h"

SettingsReading initToolkit(FXApp& application, int& argc, char* argv[]) {
    application.init(argc, argv, false);
    return {};
}
