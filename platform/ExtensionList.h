// Reading the space-separated lists of extensions that OpenGL, GLX and WGL
// hand out; shared by both halves.
#ifndef PLIMO_PLATFORM_EXTENSIONLIST_H
#define PLIMO_PLATFORM_EXTENSIONLIST_H

/// True when `list` (may be null) names `extension` as a whole word, not as
/// the start of a longer name (GLX_EXT_swap_control_tear).
bool extensionListed(const char* list, const char* extension);

#endif
