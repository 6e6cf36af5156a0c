// The keyboard focus on Windows, where the system activates a new window itself.
#include "Platform.h"

// Windows gives a newly shown top-level window the focus; nothing to do.
void focusShownMainWindow(FXApp*, const FXRawEvent&) {}
