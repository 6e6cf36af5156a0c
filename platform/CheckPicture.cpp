#include "CheckPicture.h"

#ifdef _WIN32
#include <windows.h>  // the GL header needs its calling-convention macros
#endif
#include <GL/gl.h>

#include <cstdio>

namespace {

/// A channel at or above this is "on": 15 and 16-bit visuals round the full values a little.
constexpr int CHANNEL_ON = 128;
constexpr int RGBA = 4;

/// The picture: the left half cleared red, the right half a green quad.
struct Colour {
    int red, green, blue;
};
constexpr Colour LEFT = {1, 0, 0};
constexpr Colour RIGHT = {0, 1, 0};

// Whether the RGBA pixel at `pixel` is `colour`, each channel on or off.
bool matches(const unsigned char* pixel, Colour colour) {
    return (pixel[0] >= CHANNEL_ON) == (colour.red != 0) && (pixel[1] >= CHANNEL_ON) == (colour.green != 0) &&
           (pixel[2] >= CHANNEL_ON) == (colour.blue != 0);
}

}  // namespace

// Clear, one quad, finish, read: all of it in the driver, none of it shown.
std::string drawCheckPicture() {
    while (glGetError() != GL_NO_ERROR) {
    }
    glViewport(0, 0, CHECK_PICTURE_SIZE, CHECK_PICTURE_SIZE);
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    glDisable(GL_DEPTH_TEST);
    glClearColor(LEFT.red, LEFT.green, LEFT.blue, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(RIGHT.red, RIGHT.green, RIGHT.blue);
    glBegin(GL_QUADS);  // normalised device coordinates: x from the middle to the right edge
    glVertex2f(0, -1);
    glVertex2f(1, -1);
    glVertex2f(1, 1);
    glVertex2f(0, 1);
    glEnd();
    glFinish();
    unsigned char pixels[CHECK_PICTURE_SIZE * CHECK_PICTURE_SIZE * RGBA] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, CHECK_PICTURE_SIZE, CHECK_PICTURE_SIZE, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    const GLenum error = glGetError();
    for (int y = 0; y < CHECK_PICTURE_SIZE; ++y)
        for (int x = 0; x < CHECK_PICTURE_SIZE; ++x) {
            const unsigned char* pixel = pixels + (y * CHECK_PICTURE_SIZE + x) * RGBA;
            if (error == GL_NO_ERROR && matches(pixel, x < CHECK_PICTURE_SIZE / 2 ? LEFT : RIGHT)) continue;
            char said[160];
            std::snprintf(said, sizeof said,
                          "the check picture did not come back: pixel (%d, %d) read as %d,%d,%d, GL error 0x%x", x, y,
                          pixel[0], pixel[1], pixel[2], static_cast<unsigned>(error));
            return said;
        }
    return "";
}
