// The event queue on Windows, which posts no resize notices to merge: the
// window procedure gets WM_SIZE when the size changes.
#include "Platform.h"

// Nothing is queued to merge.
void mergeResizesAsTheyArrive(FXApp*) {}

// Nothing was held back.
void addHeldResizes(FXApp*, FXRawEvent&) {}

// Nothing is ever left over.
bool takeLeftOverResize(FXApp*, FXRawEvent&) { return false; }
