// plimo_probe: the screen probe for shell tests (tests/e2e/lib.sh). One
// process per question, each reading only the window's part of the screen or
// a PNG of it, in place of a grab of the whole screen and an ImageMagick run
// per count.
//
//   plimo_probe shot WINDOW FILE          the window's area of the screen, as PNG
//   plimo_probe count SOURCE GEOM COLOUR FUZZ [GEOM COLOUR FUZZ]...
//                                         pixels of each region near its colour
//   plimo_probe solid SOURCE GEOM COLOUR FUZZ [GEOM COLOUR FUZZ]...
//                                         the same, with all eight neighbours near too
//   plimo_probe differ SOURCE1 SOURCE2 GEOM   pixels of the region that differ
//   plimo_probe pixel SOURCE X Y          one pixel, as srgb(R,G,B)
//   plimo_probe flat VERB ...             the flat view's cells and the lesson's
//                                         measures of them (FlatView.h, FlatView.cpp)
//
// SOURCE is a PNG file, or window:ID for the window's area of the screen now.
// GEOM is WxH+X+Y in the picture's pixels, FUZZ a percentage. Counts are
// printed on one line, separated by spaces. Exit code 0, or 2 on a usage or
// X error (with a message).
#include "FlatView.h"
#include "ScreenProbe.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int EXIT_USAGE = 2;
const char WINDOW_PREFIX[] = "window:";

/// The display, opened on first use.
Display* display() {
    static Display* d = [] {
        Display* opened = XOpenDisplay(nullptr);
        if (!opened) throw std::runtime_error("cannot open the X display (is DISPLAY set?)");
        return opened;
    }();
    return d;
}

Window parseWindow(const std::string& text) {
    char* end = nullptr;
    const unsigned long id = std::strtoul(text.c_str(), &end, 0);
    if (end == text.c_str() || *end) throw std::invalid_argument("bad window id: " + text);
    return static_cast<Window>(id);
}

// The picture a SOURCE names.
probe::Picture picture(const std::string& source) {
    if (source.rfind(WINDOW_PREFIX, 0) == 0) {
        const Window window = parseWindow(source.substr(sizeof WINDOW_PREFIX - 1));
        return probe::Picture::grab(display(), probe::windowArea(display(), window));
    }
    return probe::Picture::load(source);
}

// count and solid: one number per GEOM COLOUR FUZZ triple.
int counts(const std::vector<std::string>& args, bool solid) {
    if (args.size() < 4 || (args.size() - 1) % 3) throw std::invalid_argument("want SOURCE then GEOM COLOUR FUZZ...");
    const probe::Picture source = picture(args[0]);
    for (size_t k = 1; k < args.size(); k += 3) {
        const probe::Region region = probe::parseRegion(args[k]);
        const probe::Rgb colour = probe::parseColour(args[k + 1]);
        const double fuzz = probe::parseFuzz(args[k + 2]);
        const long n = solid ? probe::countSolid(source, region, colour, fuzz)
                             : probe::countNear(source, region, colour, fuzz);
        std::printf(k == 1 ? "%ld" : " %ld", n);
    }
    std::printf("\n");
    return 0;
}

int run(const std::string& command, const std::vector<std::string>& args) {
    if (command == "shot" && args.size() == 2) {
        picture(WINDOW_PREFIX + args[0]).save(args[1]);
        return 0;
    }
    if (command == "count") return counts(args, false);
    if (command == "solid") return counts(args, true);
    if (command == "differ" && args.size() == 3) {
        std::printf("%ld\n", probe::countDiffering(picture(args[0]), picture(args[1]), probe::parseRegion(args[2])));
        return 0;
    }
    if (command == "pixel" && args.size() == 3) {
        const probe::Picture source = picture(args[0]);
        const int x = std::stoi(args[1]), y = std::stoi(args[2]);
        if (x < 0 || y < 0 || x >= source.width() || y >= source.height())
            throw std::invalid_argument("pixel outside the picture");
        const probe::Rgb c = source.at(x, y);
        std::printf("srgb(%d,%d,%d)\n", c.r, c.g, c.b);
        return 0;
    }
    if (command == "flat") return flat::command(args);
    throw std::invalid_argument("usage: plimo_probe shot|count|solid|differ|pixel|flat ... (see the source's head)");
}

}  // namespace

int main(int argc, char* argv[]) {
    try {
        if (argc < 2) throw std::invalid_argument("usage: plimo_probe shot|count|solid|differ|pixel ...");
        return run(argv[1], std::vector<std::string>(argv + 2, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "plimo_probe: %s\n", e.what());
        return EXIT_USAGE;
    }
}
