// A top-level window with one OpenGL canvas of a fixed pixel size, for tests
// that draw with the real renderers and read back what they drew.
#ifndef PLIMO_TESTS_GLPROBE_H
#define PLIMO_TESTS_GLPROBE_H

#include <fx.h>
#include <fx3d.h>

#include <vector>

/// One pixel read back from the framebuffer, 0 ... 255 per channel.
struct Pixel {
    int r, g, b;
};

/// The pixels of a whole canvas, rows bottom first as OpenGL reads them.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;  ///< width * height, row-major from the bottom-left corner

    /// The pixel in column x, row y counted from the bottom.
    const Pixel& at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

/// A shown main window holding an `FXGLCanvas` of exactly width x height
/// pixels on a double-buffered visual with the toolkit's default depth
/// buffer. Needs the test application (an X display). Owns the window and
/// the visual; destroys both.
class GlProbe {
public:
    /// Creates and shows the window and waits until the canvas has its size.
    GlProbe(int width, int height);
    ~GlProbe();
    GlProbe(const GlProbe&) = delete;
    GlProbe& operator=(const GlProbe&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    FXGLCanvas* canvas() const { return canvas_; }
    FXGLVisual* visual() const { return visual_; }

    /// Makes the canvas's context current and sets the viewport to the whole canvas.
    void makeCurrent();
    /// Releases the context.
    void makeNonCurrent();
    /// Reads the back buffer, that is the frame drawn since the last swap.
    /// The context must be current.
    Image readBack() const;

private:
    int width_;
    int height_;
    FXGLVisual* visual_;
    FXMainWindow* window_;
    FXGLCanvas* canvas_;
};

#endif
