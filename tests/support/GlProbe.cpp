#include "GlProbe.h"

#include "TestApp.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace {
/// How long a new window may take to be mapped and laid out under Xvfb.
constexpr FXuint MAP_TIMEOUT_MS = 5000;
}  // namespace

// The window is exactly the canvas: no padding, no decorations.
GlProbe::GlProbe(int width, int height)
    : width_(width),
      height_(height),
      visual_(new FXGLVisual(testApp(), VISUAL_DOUBLEBUFFER)),
      window_(new FXMainWindow(testApp(), "GL probe", nullptr, nullptr, DECOR_NONE, 0, 0, width, height)),
      canvas_(new FXGLCanvas(window_, visual_, (FXObject*)nullptr, 0, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0,
                             width, height)) {
    window_->create();
    window_->resize(width, height);
    window_->show(PLACEMENT_DEFAULT);
    const bool laidOut = runEventLoopUntil(
        [this] { return canvas_->shown() && canvas_->getWidth() == width_ && canvas_->getHeight() == height_; },
        MAP_TIMEOUT_MS);
    EXPECT_TRUE(laidOut) << "canvas is " << canvas_->getWidth() << " x " << canvas_->getHeight();
    drainEvents();
}

// The canvas goes with its window; the visual must outlive the canvas.
GlProbe::~GlProbe() {
    delete window_;
    delete visual_;
}

void GlProbe::makeCurrent() {
    ASSERT_TRUE(canvas_->makeCurrent());
    glViewport(0, 0, width_, height_);
}

void GlProbe::makeNonCurrent() { canvas_->makeNonCurrent(); }

// Whole rows of RGB bytes, packed, from the back buffer.
Image GlProbe::readBack() const {
    Image image;
    image.width = width_;
    image.height = height_;
    std::vector<unsigned char> bytes(static_cast<size_t>(width_) * height_ * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, bytes.data());
    image.pixels.resize(static_cast<size_t>(width_) * height_);
    for (size_t k = 0; k < image.pixels.size(); ++k)
        image.pixels[k] = Pixel{bytes[3 * k], bytes[3 * k + 1], bytes[3 * k + 2]};
    return image;
}
