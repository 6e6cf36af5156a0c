// Stop signals on Windows: none reach a GUI program.
#include "Platform.h"

// Windows ends a GUI program with messages (WM_CLOSE, WM_ENDSESSION), which the toolkit handles.
void watchStopSignals(FXApp*) {}

// No stop signal ever waits.
bool answerStopSignal(FXApp*) { return false; }
