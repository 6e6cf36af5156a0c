/*
 * Turns screen areas, windows or PNG files into RGB pictures and counts pixels in them by colour,
 * using an ImageMagick-style fuzz. Region, colour, fuzz and window text is parsed here too. Every
 * counting function clips its region to the picture first, so regions partly or wholly outside
 * give smaller counts or zero rather than errors.
 */
#include "ScreenProbe.h"

#include <X11/Xutil.h>
#include <png.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace probe {

namespace {

// ImageMagick (16-bit) takes a fuzz of F % as F % of its quantum range plus
// one, 65536, and 8-bit values v as v * 257; its distance of two colours is
// the root of the mean of the three squared channel differences.
constexpr double FUZZ_SCALE = 65536.0 / 257.0;
constexpr double CHANNELS = 3.0;

// The channel's value, 0 ... 255, of an X pixel under a colour mask.
int channel(unsigned long pixel, unsigned long mask) {
    // A visual without this channel reads as 0.
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1UL)) ++shift;
    const unsigned long top = mask >> shift;
    // The lowest set bit of the mask gives the shift, and the field is scaled to 0 ... 255; with
    // the mask 0xF800, the shift is 11 and the top is 31, so a field value of 31 gives 255.
    return static_cast<int>(((pixel & mask) >> shift) * 255UL / top);
}

// The part of `region` inside a picture of width x height.
Region clip(const Region& region, int width, int height) {
    Region r;
    r.x = std::max(region.x, 0);
    r.y = std::max(region.y, 0);
    r.width = std::max(std::min(region.x + region.width, width) - r.x, 0);
    r.height = std::max(std::min(region.y + region.height, height) - r.y, 0);
    // For example, 10x10 at (-5, -5) in a 100x100 picture becomes 5x5 at (0, 0); a region entirely
    // outside gets width or height 0.
    return r;
}

bool near(const Rgb& a, const Rgb& b, double fuzz) {
    // A fuzz of 0.1 gives a limit of about 25.5 colour levels.
    const double limit = fuzz * FUZZ_SCALE;
    const double dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    // Squared values are compared, so no root is taken; a distance exactly at the limit counts as
    // near.
    return (dr * dr + dg * dg + db * db) / CHANNELS <= limit * limit;
}

// A colour name only ImageMagick knows, as its RGB.
Rgb askImageMagick(const std::string& name) {
    // The name goes into a shell command between single quotes, so anything but letters and digits
    // is refused before popen.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) throw std::invalid_argument("bad colour: " + name);
    const std::string command =
        "convert 'xc:" + name + "' -format '%[fx:round(255*r)] %[fx:round(255*g)] %[fx:round(255*b)]' info: 2>/dev/null";
    // pclose runs on every way out, including the throw below.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    Rgb c;
    // Errors from convert go to /dev/null, so an unknown name leaves nothing to scan and is
    // reported as unknown.
    if (!pipe || std::fscanf(pipe.get(), "%d %d %d", &c.r, &c.g, &c.b) != 3)
        throw std::invalid_argument("unknown colour: " + name);
    return c;
}

}  // namespace

Region parseRegion(const std::string& text) {
    Region r;
    char tail = 0;
    // `%d` takes signs, so "20x10+5+7" gives a width of 20, a height of 10 and an offset of (5,
    // 7), and negative offsets such as "-3" are read as well; any trailing character makes the
    // count 5 and is refused.
    if (std::sscanf(text.c_str(), "%dx%d%d%d%c", &r.width, &r.height, &r.x, &r.y, &tail) != 4 || r.width < 0 ||
        r.height < 0)
        throw std::invalid_argument("bad region (want WxH+X+Y): " + text);
    return r;
}

Rgb parseColour(const std::string& text) {
    Rgb c;
    char tail = 0;
    if (text == "white") return {255, 255, 255};
    if (text == "black") return {0, 0, 0};
    if (std::sscanf(text.c_str(), "rgb(%d,%d,%d)%c", &c.r, &c.g, &c.b, &tail) == 3 ||
        std::sscanf(text.c_str(), "srgb(%d,%d,%d)%c", &c.r, &c.g, &c.b, &tail) == 3 ||
        (text.size() == 7 && std::sscanf(text.c_str(), "#%2x%2x%2x", &c.r, &c.g, &c.b) == 3))
        return c;
    return askImageMagick(text);
}

double parseFuzz(const std::string& text) {
    char* end = nullptr;
    const double percent = std::strtod(text.c_str(), &end);
    // "10%" and "10" both give 0.1; "10 %" and negative values are refused.
    if (end == text.c_str() || (*end && std::string(end) != "%") || percent < 0)
        throw std::invalid_argument("bad fuzz (want a percentage): " + text);
    return percent / 100.0;
}

Picture Picture::grab(Display* display, const Region& region) {
    Picture picture(region.width, region.height);
    const int screen = DefaultScreen(display);
    const Region inside = clip(region, DisplayWidth(display, screen), DisplayHeight(display, screen));
    // The picture keeps the full region size; parts off the screen keep whatever the Picture
    // constructor put there, and nothing is read when none of it is on the screen.
    if (inside.width == 0 || inside.height == 0) return picture;
    XImage* image = XGetImage(display, RootWindow(display, screen), inside.x, inside.y,
                              static_cast<unsigned>(inside.width), static_cast<unsigned>(inside.height), AllPlanes,
                              ZPixmap);
    if (!image) throw std::runtime_error("cannot read the screen");
    for (int y = 0; y < inside.height; ++y) {
        for (int x = 0; x < inside.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // The offset turns screen coordinates into picture coordinates: for a region at x =
            // -5, screen column 0 lands in picture column 5.
            picture.set(inside.x - region.x + x, inside.y - region.y + y,
                        {channel(pixel, image->red_mask), channel(pixel, image->green_mask),
                         channel(pixel, image->blue_mask)});
        }
    }
    XDestroyImage(image);
    return picture;
}

Picture Picture::load(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        throw std::runtime_error("cannot read " + path + ": " + image.message);
    // Asking libpng for RGBA converts grey, palette and 16-bit files to 8-bit RGBA.
    image.format = PNG_FORMAT_RGBA;  // then the alpha is dropped, as -alpha off does
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr))
        throw std::runtime_error("cannot read " + path + ": " + image.message);
    Picture picture(static_cast<int>(image.width), static_cast<int>(image.height));
    // Each pixel takes the first 3 of its 4 bytes, in the picture's packed RGB rows.
    for (size_t k = 0, n = rgba.size() / 4; k < n; ++k) std::copy_n(&rgba[k * 4], 3, &picture.pixels[k * 3]);
    png_image_free(&image);
    return picture;
}

void Picture::save(const std::string& path) const {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGB;
    // A row stride of 0 means rows are packed at width * 3 bytes.
    if (!png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr))
        throw std::runtime_error("cannot write " + path + ": " + image.message);
}

Region windowArea(Display* display, Window window) {
    XWindowAttributes attributes{};
    Window child = None;
    Region r;
    if (!XGetWindowAttributes(display, window, &attributes) ||
        !XTranslateCoordinates(display, window, attributes.root, 0, 0, &r.x, &r.y, &child))
        throw std::runtime_error("no such window");
    r.width = attributes.width;
    r.height = attributes.height;
    return r;
}

Display* display() {
    static Display* d = [] {
        Display* opened = XOpenDisplay(nullptr);
        if (!opened) throw std::runtime_error("cannot open the X display (is DISPLAY set?)");
        // With this handler an X error, such as one for a window that is gone, does not end the
        // process; XGetWindowAttributes then returns 0, and windowArea throws.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        return opened;
    }();
    return d;
}

Window parseWindow(const std::string& text) {
    char* end = nullptr;
    // Base 0 accepts "0x..." hex, plain decimal, or octal with a leading 0.
    const unsigned long id = std::strtoul(text.c_str(), &end, 0);
    if (end == text.c_str() || *end) throw std::invalid_argument("bad window id: " + text);
    return static_cast<Window>(id);
}

Picture pictureOf(const std::string& source) {
    static const char WINDOW_PREFIX[] = "window:";
    if (source.rfind(WINDOW_PREFIX, 0) == 0) {
        const Window window = parseWindow(source.substr(sizeof WINDOW_PREFIX - 1));
        // The window's current area is read from the root window, so whatever lies on top of it is
        // captured too.
        return Picture::grab(display(), windowArea(display(), window));
    }
    return Picture::load(source);
}

long countNear(const Picture& picture, const Region& region, const Rgb& colour, double fuzz) {
    const Region r = clip(region, picture.width(), picture.height());
    long count = 0;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) count += near(picture.at(x, y), colour, fuzz);
    return count;
}

long countSolid(const Picture& picture, const Region& region, const Rgb& colour, double fuzz) {
    const Region r = clip(region, picture.width(), picture.height());
    std::vector<char> mask(static_cast<size_t>(r.width) * r.height);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            mask[static_cast<size_t>(y) * r.width + x] = near(picture.at(r.x + x, r.y + y), colour, fuzz);
    // Neighbours beyond the region are clamped to its edge, so a pixel on the edge is judged by
    // its own row or column; with an empty region this is never called.
    auto inMask = [&](int x, int y) {
        x = std::clamp(x, 0, r.width - 1);
        y = std::clamp(y, 0, r.height - 1);
        return mask[static_cast<size_t>(y) * r.width + x] != 0;
    };
    long count = 0;
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            bool solid = true;
            for (int dy = -1; dy <= 1 && solid; ++dy)
                for (int dx = -1; dx <= 1 && solid; ++dx) solid = inMask(x + dx, y + dy);
            count += solid;
        }
    }
    return count;
}

long countDiffering(const Picture& a, const Picture& b, const Region& region, double fuzz) {
    // Clipping to both pictures keeps only the area they have in common.
    const Region r = clip(clip(region, a.width(), a.height()), b.width(), b.height());
    long count = 0;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) count += !near(a.at(x, y), b.at(x, y), fuzz);
    return count;
}

Picture crop(const Picture& picture, const Region& region) {
    const Region r = clip(region, picture.width(), picture.height());
    Picture part(r.width, r.height);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) part.set(x, y, picture.at(r.x + x, r.y + y));
    return part;
}

Region boxOfNear(const Picture& picture, const Region& region, const Rgb& colour, double fuzz) {
    const Region r = clip(region, picture.width(), picture.height());
    // The box starts inside out, so with no match `right` stays below `left` and an empty Region
    // comes back.
    int left = r.x + r.width, top = r.y + r.height, right = r.x - 1, bottom = r.y - 1;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            if (near(picture.at(x, y), colour, fuzz)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < left) return {};
    // For example, matches at x 4 ... 6 in row 2 give 3x1 at (4, 2).
    return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace probe
