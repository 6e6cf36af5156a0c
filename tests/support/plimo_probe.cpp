// plimo_probe: the window search and the screen probe for the shell scripts
// that drive the program (tests/e2e/lib.sh, the Wine trial, the package
// check). One process per question, each reading only the window's part of
// the screen or a PNG of it.
//
//   plimo_probe main-title                the pattern of the main window's title
//   plimo_probe windows PATTERN           the windows whose title matches, topmost first
//   plimo_probe wait-window PATTERN PID SECONDS [IGNORED...]
//                                         waits for a window whose title matches, not
//                                         among IGNORED, while process PID lives (0: any)
//   plimo_probe geometry WINDOW           where its inside is on the screen: X Y W H
//   plimo_probe shot WINDOW FILE          the window's area of the screen, as PNG
//   plimo_probe crop SOURCE GEOM FILE     a region of SOURCE, as PNG
//   plimo_probe count SOURCE GEOM COLOUR FUZZ [GEOM COLOUR FUZZ]...
//                                         pixels of each region near its colour
//   plimo_probe solid SOURCE GEOM COLOUR FUZZ [GEOM COLOUR FUZZ]...
//                                         the same, with all eight neighbours near too
//   plimo_probe differ SOURCE1 SOURCE2 GEOM [FUZZ]
//                                         pixels of the region that differ (by more than FUZZ)
//   plimo_probe bbox SOURCE GEOM COLOUR FUZZ
//                                         the box (WxH+X+Y) of the region's pixels near COLOUR
//   plimo_probe pixel SOURCE X Y          one pixel, as srgb(R,G,B)
//
// PATTERN is a POSIX extended regular expression (WindowSearch.h); windows are
// printed as decimal ids, as xdotool prints them. SOURCE is a PNG file, or
// window:ID for the window's area of the screen now. GEOM is WxH+X+Y in the
// picture's pixels, FUZZ a percentage. Counts are printed on one line,
// separated by spaces. Exit code 0; 1 when wait-window timed out or bbox found
// nothing, 3 when the process wait-window watched ended first; 2 on a usage or
// X error (with a message).
#include "ScreenProbe.h"
#include "WindowSearch.h"

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int EXIT_NOT_FOUND = 1;
constexpr int EXIT_USAGE = 2;
constexpr int EXIT_ENDED = 3;
constexpr int MS_PER_SECOND = 1000;
const char WINDOW_PREFIX[] = "window:";

// Process `pid` runs: it exists and is no zombie waiting for its parent.
bool processRuns(pid_t pid) {
    if (pid <= 0) return true;
    if (kill(pid, 0) != 0) return false;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t end = line.rfind(')');  // the command's name may hold spaces
    return end == std::string::npos || end + 2 >= line.size() || line[end + 2] != 'Z';
}

void printWindows(const std::vector<Window>& windows) {
    for (size_t k = 0; k < windows.size(); ++k) std::printf(k ? " %lu" : "%lu", windows[k]);
    std::printf("\n");
}

// count and solid: one number per GEOM COLOUR FUZZ triple.
int counts(const std::vector<std::string>& args, bool solid) {
    if (args.size() < 4 || (args.size() - 1) % 3) throw std::invalid_argument("want SOURCE then GEOM COLOUR FUZZ...");
    const probe::Picture source = probe::pictureOf(args[0]);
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

// wait-window PATTERN PID SECONDS [IGNORED...]
int waitWindow(const std::vector<std::string>& args) {
    if (args.size() < 3) throw std::invalid_argument("want PATTERN PID SECONDS [IGNORED...]");
    const pid_t pid = static_cast<pid_t>(std::stol(args[1]));
    const int timeoutMs = static_cast<int>(std::stod(args[2]) * MS_PER_SECOND);
    std::vector<Window> ignored;
    for (size_t k = 3; k < args.size(); ++k) ignored.push_back(probe::parseWindow(args[k]));
    Window window = None;
    switch (waitForWindow(probe::display(), args[0], ignored, [pid] { return processRuns(pid); }, timeoutMs, window)) {
    case WindowWait::FOUND: std::printf("%lu\n", window); return 0;
    case WindowWait::ENDED: std::fprintf(stderr, "plimo_probe: process %d ended first\n", pid); return EXIT_ENDED;
    case WindowWait::TIMED_OUT: break;
    }
    std::fprintf(stderr, "plimo_probe: no new window titled like '%s' within %s s\n", args[0].c_str(), args[2].c_str());
    return EXIT_NOT_FOUND;
}

// bbox SOURCE GEOM COLOUR FUZZ
int boundingBox(const std::vector<std::string>& args) {
    if (args.size() != 4) throw std::invalid_argument("want SOURCE GEOM COLOUR FUZZ");
    const probe::Region box = probe::boxOfNear(probe::pictureOf(args[0]), probe::parseRegion(args[1]),
                                               probe::parseColour(args[2]), probe::parseFuzz(args[3]));
    if (box.width == 0) return EXIT_NOT_FOUND;
    std::printf("%dx%d+%d+%d\n", box.width, box.height, box.x, box.y);
    return 0;
}

int run(const std::string& command, const std::vector<std::string>& args) {
    if (command == "main-title" && args.empty()) {
        std::printf("%s\n", mainTitlePattern().c_str());
        return 0;
    }
    if (command == "windows" && args.size() == 1) {
        printWindows(findWindows(probe::display(), args[0]));
        return 0;
    }
    if (command == "wait-window") return waitWindow(args);
    if (command == "geometry" && args.size() == 1) {
        const probe::Region area = probe::windowArea(probe::display(), probe::parseWindow(args[0]));
        std::printf("%d %d %d %d\n", area.x, area.y, area.width, area.height);
        return 0;
    }
    if (command == "shot" && args.size() == 2) {
        probe::pictureOf(WINDOW_PREFIX + args[0]).save(args[1]);
        return 0;
    }
    if (command == "crop" && args.size() == 3) {
        probe::crop(probe::pictureOf(args[0]), probe::parseRegion(args[1])).save(args[2]);
        return 0;
    }
    if (command == "count") return counts(args, false);
    if (command == "solid") return counts(args, true);
    if (command == "differ" && (args.size() == 3 || args.size() == 4)) {
        const double fuzz = args.size() == 4 ? probe::parseFuzz(args[3]) : 0.0;
        std::printf("%ld\n",
                    probe::countDiffering(probe::pictureOf(args[0]), probe::pictureOf(args[1]), probe::parseRegion(args[2]), fuzz));
        return 0;
    }
    if (command == "bbox") return boundingBox(args);
    if (command == "pixel" && args.size() == 3) {
        const probe::Picture source = probe::pictureOf(args[0]);
        const int x = std::stoi(args[1]), y = std::stoi(args[2]);
        if (x < 0 || y < 0 || x >= source.width() || y >= source.height())
            throw std::invalid_argument("pixel outside the picture");
        const probe::Rgb c = source.at(x, y);
        std::printf("srgb(%d,%d,%d)\n", c.r, c.g, c.b);
        return 0;
    }
    throw std::invalid_argument("usage: plimo_probe COMMAND ... (the commands are listed at the head of its source)");
}

}  // namespace

int main(int argc, char* argv[]) {
    try {
        if (argc < 2) throw std::invalid_argument("usage: plimo_probe COMMAND ...");
        return run(argv[1], std::vector<std::string>(argv + 2, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "plimo_probe: %s\n", e.what());
        return EXIT_USAGE;
    }
}
