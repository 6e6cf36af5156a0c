// The screen probe of the tests that drive the real program: a region of the
// screen read with XGetImage, pictures kept as PNG files, and the questions the
// tests ask of them (how many pixels near a colour, how many differ), several
// per call. Counts follow ImageMagick's -fuzz, which the tests were written
// against: a pixel is near a colour when the root mean square of the three
// channel differences (0 ... 255 each) is at most FUZZ percent of 255.
#ifndef PLIMO_TESTS_SCREENPROBE_H
#define PLIMO_TESTS_SCREENPROBE_H

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace probe {

/// A rectangle of a picture, in its pixels.
struct Region {
    int x = 0, y = 0, width = 0, height = 0;
};

/// Reads "WxH+X+Y" (as ImageMagick writes a geometry); throws std::invalid_argument.
Region parseRegion(const std::string& text);

/// One colour, 0 ... 255 per channel.
struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

/// Reads "rgb(R,G,B)", "srgb(R,G,B)", "#RRGGBB", "white" or "black"; other
/// names are asked of ImageMagick. Throws std::invalid_argument.
Rgb parseColour(const std::string& text);

/// Reads a percentage such as "10%" (the % may be left out) as a fraction.
double parseFuzz(const std::string& text);

/// A picture: rows of RGB pixels, top first.
class Picture {
public:
    Picture() = default;
    Picture(int width, int height) : w(width), h(height), pixels(static_cast<size_t>(width) * height * 3) {}

    int width() const { return w; }
    int height() const { return h; }
    Rgb at(int x, int y) const {
        const std::uint8_t* p = &pixels[(static_cast<size_t>(y) * w + x) * 3];
        return {p[0], p[1], p[2]};
    }
    void set(int x, int y, const Rgb& c) {
        std::uint8_t* p = &pixels[(static_cast<size_t>(y) * w + x) * 3];
        p[0] = static_cast<std::uint8_t>(c.r);
        p[1] = static_cast<std::uint8_t>(c.g);
        p[2] = static_cast<std::uint8_t>(c.b);
    }
    const std::uint8_t* data() const { return pixels.data(); }
    std::uint8_t* data() { return pixels.data(); }

    /// `region` of the screen of `display`, as the server holds it now (what
    /// covers the region shows too); parts off the screen are black.
    static Picture grab(Display* display, const Region& region);
    /// Reads a PNG file (any kind; an alpha channel is dropped). Throws std::runtime_error.
    static Picture load(const std::string& path);
    /// Writes a PNG file. Throws std::runtime_error.
    void save(const std::string& path) const;

private:
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels;
};

/// Where `window` is on the screen (its inside, without a frame); throws
/// std::runtime_error when it does not exist.
Region windowArea(Display* display, Window window);

/// The display of $DISPLAY, opened on first use; X errors are ignored from
/// then on (windows come and go while the tests look at them). Throws
/// std::runtime_error when there is none.
Display* display();

/// A window id as xdotool prints it (decimal, or hexadecimal with 0x).
/// Throws std::invalid_argument.
Window parseWindow(const std::string& text);

/// The picture SOURCE names: a PNG file, or window:ID for that window's area
/// of the screen now.
Picture pictureOf(const std::string& source);

/// Pixels of `region` (clipped to the picture) within `fuzz` (a fraction) of `colour`.
long countNear(const Picture& picture, const Region& region, const Rgb& colour, double fuzz);

/// The same, counting only pixels whose eight neighbours are near too (the
/// region's edge repeats outward): filled areas count, one-pixel lines hardly.
long countSolid(const Picture& picture, const Region& region, const Rgb& colour, double fuzz);

/// Pixels of `region` that differ between `a` and `b`: by more than `fuzz` (a
/// fraction), or with no fuzz in any channel.
long countDiffering(const Picture& a, const Picture& b, const Region& region, double fuzz = 0);

/// `region` of `picture` (clipped to it) as a picture of its own.
Picture crop(const Picture& picture, const Region& region);

/// The smallest box around the pixels of `region` within `fuzz` of `colour`,
/// in the picture's pixels; width 0 when there are none.
Region boxOfNear(const Picture& picture, const Region& region, const Rgb& colour, double fuzz);

}  // namespace probe

#endif
