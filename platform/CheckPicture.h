// The picture the OpenGL check draws and reads back: a context that makes
// itself current but draws nothing (indirect GLX on some servers) passes every
// other test. Plain OpenGL 1.1, shared by both halves.
#ifndef PLIMO_PLATFORM_CHECKPICTURE_H
#define PLIMO_PLATFORM_CHECKPICTURE_H

#include <string>

/// Width and height of the check picture, in pixels; the check window is at least this big.
constexpr int CHECK_PICTURE_SIZE = 8;

/// Draws the check picture into the back buffer of the current context and
/// reads it back. Returns an empty string when every pixel came back as drawn,
/// else what came back instead (for the failure's detail).
std::string drawCheckPicture();

#endif
