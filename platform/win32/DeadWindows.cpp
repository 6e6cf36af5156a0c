// Windows destroyed by another program, on Windows: told by messages.
#include "Platform.h"

// No asynchronous errors about destroyed windows to quiet.
void quietDeadWindowErrors(FXApp*) {}

// Windows tells a program of its windows' end by messages, which the toolkit handles.
bool windowDestroyed(FXWindow* window) { return !window->id(); }
