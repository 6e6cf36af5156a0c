#include "FlatView.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace flat {

namespace {

// The flat view's camera and point layout, as render/Views2D.cpp draws it.
constexpr double EYE_X = 5.0, EYE_Z = 90.0;
constexpr double FIELD_OF_VIEW_DEGREES = 30.0;
constexpr double SCALE = 25.0;
constexpr float CELL_FRACTION = 0.014285714f;  // a point is two of these of the canvas height
constexpr double PI = 3.141592653589793;
/// A cell's square reaches this far (in cells) right of and below its position
/// before its neighbours' cover it (half its size less the spacing, in the middle).
constexpr double SHOWN_REACH = 0.04;

/// Wavelength of a source's rings in cells, measured with the field library
/// (zero crossings of steady rings; period 45 steps).
constexpr double WAVELENGTH = 7.4;
/// Half-width of the bands along predicted lines, in wavelengths of path difference.
constexpr double BAND = 0.1;
/// Red of calm water: 0.2 of full (the flat view's colour at rest).
constexpr double CALM_RED = 51.0;
/// A wall's colour (0.8, 0.6, 0.4); water shows it only at a displacement of
/// 0.03 exactly, so pixels this close to it are taken for wall.
constexpr probe::Rgb WALL = {204, 153, 102};
constexpr int WALL_TOLERANCE = 2;
/// The water the measures look at: cells clear of the border strip that the
/// step holds at rest (indices 0 ... 2 and 68 ... 70).
constexpr double WATER_FIRST = 4.0, WATER_LAST = 66.0;
/// Directions behind an opening, in degrees from straight on.
constexpr double FRONT_DEGREES = 20.0, SIDE_FIRST_DEGREES = 45.0, SIDE_LAST_DEGREES = 70.0;
/// Samples along a ray, in cells.
constexpr double RAY_STEP = 0.25;
/// The lit cone and the shadow keep these margins from the cone's edge, in cells.
constexpr double LIT_INSET = 3.0, SHADOW_OUTSET = 4.0, SHADOW_CLEARANCE = 2.0;

using Vec3 = double[3];

double dot(const Vec3 a, const Vec3 b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void invert(const double a[3][3], double out[3][3]) {
    const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                       a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                       a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    if (det == 0.0) throw std::runtime_error("flat view: singular camera");
    out[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) / det;
    out[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) / det;
    out[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) / det;
    out[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) / det;
    out[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) / det;
    out[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) / det;
    out[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) / det;
    out[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) / det;
    out[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) / det;
}

bool inWater(const Cell& c) {
    return c.i >= WATER_FIRST && c.i <= WATER_LAST && c.j >= WATER_FIRST && c.j <= WATER_LAST;
}

double distance(const Cell& a, const Cell& b) { return std::hypot(a.i - b.i, a.j - b.j); }

// Adds every water pixel of the canvas to the part `part` assigns it to (0 first, 1 second, else none).
template <typename Part>
Contrast contrast(const probe::Picture& picture, const View& view, Part part) {
    const probe::Region& c = view.canvas();
    double sum[2] = {0, 0};
    long count[2] = {0, 0};
    for (int y = std::max(c.y, 0); y < std::min(c.y + c.height, picture.height()); ++y)
        for (int x = std::max(c.x, 0); x < std::min(c.x + c.width, picture.width()); ++x) {
            const Cell cell = view.shownAt(x, y);
            if (!inWater(cell)) continue;
            const int k = part(cell);
            if (k != 0 && k != 1) continue;
            const double a = activity(picture.at(x, y));
            if (a < 0) continue;
            sum[k] += a;
            ++count[k];
        }
    Contrast result;
    result.firstPixels = count[0];
    result.secondPixels = count[1];
    if (!count[0] || !count[1]) throw std::runtime_error("flat view: a region has no pixels");
    result.first = sum[0] / count[0];
    result.second = sum[1] / count[1];
    return result;
}

double ratio(double over, double under) { return under > 0 ? over / under : HUGE_VAL; }

}  // namespace

View::View(const probe::Region& canvas) : area(canvas) {
    const double w = canvas.width, h = canvas.height;
    if (canvas.width <= 0 || canvas.height <= 0) throw std::invalid_argument("flat view: empty canvas");
    // The renderer's point size and steps, in its float arithmetic.
    const float point = static_cast<float>(h * static_cast<double>(CELL_FRACTION) * 2.0);
    const double dx = static_cast<float>(static_cast<double>(point) / canvas.width);
    const double dy = static_cast<float>(static_cast<double>(point) / canvas.height);
    const double aspect = std::max(canvas.width / canvas.height, 1);
    // Scene point of cell (i, j): X = 25 (-1 + i dx), Y = 25 (-1 + (j - 1) dy), as
    // linear forms in (i, j, 1).
    const double X[3] = {SCALE * dx, 0, -SCALE};
    const double Y[3] = {0, SCALE * dy, -SCALE * (1 + dy)};
    // gluLookAt from (5, 0, 90) at the origin, y up.
    const double length = std::hypot(EYE_X, EYE_Z);
    const double f[3] = {-EYE_X / length, 0, -EYE_Z / length};
    const double s[3] = {-f[2], 0, f[0]};
    const double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
    const double eye[3] = {EYE_X, 0, EYE_Z};
    // Eye coordinates v . (P - eye) as linear forms in (i, j, 1).
    auto eyeForm = [&](const double v[3], double out[3]) {
        for (int k = 0; k < 3; ++k) out[k] = v[0] * X[k] + v[1] * Y[k];
        out[2] -= dot(v, eye);
    };
    double xe[3], ye[3], fe[3];
    eyeForm(s, xe);
    eyeForm(u, ye);
    eyeForm(f, fe);  // -z in eye space: the clip w
    const double g = 1.0 / std::tan(FIELD_OF_VIEW_DEGREES / 2 * PI / 180);
    for (int k = 0; k < 3; ++k) {
        const double cx = g / aspect * xe[k], cy = g * ye[k], cw = fe[k];
        // Picture x = canvas.x + (ndc x + 1) w / 2; picture y = canvas.y + h - (ndc y + 1) h / 2.
        forward[0][k] = canvas.x * cw + w / 2 * (cx + cw);
        forward[1][k] = (canvas.y + h) * cw - h / 2 * (cy + cw);
        forward[2][k] = cw;
    }
    invert(forward, inverse);
}

void View::pixelOf(const Cell& cell, double& x, double& y) const {
    const double p[3] = {cell.i, cell.j, 1};
    const double w = dot(forward[2], p);
    x = dot(forward[0], p) / w;
    y = dot(forward[1], p) / w;
}

Cell View::cellAt(int x, int y) const {
    const double p[3] = {x + 0.5, y + 0.5, 1};
    const double w = dot(inverse[2], p);
    return {dot(inverse[0], p) / w, dot(inverse[1], p) / w};
}

Cell View::shownAt(int x, int y) const {
    const Cell at = cellAt(x, y);
    return {std::ceil(at.i - SHOWN_REACH), std::floor(at.j + SHOWN_REACH)};
}

void View::pixelShowing(const Cell& cell, int& x, int& y) const {
    double px = 0, py = 0;
    pixelOf({cell.i - 0.5, cell.j + 0.5}, px, py);
    x = static_cast<int>(std::floor(px));
    y = static_cast<int>(std::floor(py));
}

probe::Region findCanvas(Display* display, Window window) {
    probe::Region best;
    long bestArea = 0;
    std::vector<Window> pending{window};
    while (!pending.empty()) {
        const Window w = pending.back();
        pending.pop_back();
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(display, w, &root, &parent, &children, &n)) continue;
        for (unsigned int k = 0; k < n; ++k) pending.push_back(children[k]);
        if (children) XFree(children);
        XWindowAttributes a{};
        if (n || w == window || !XGetWindowAttributes(display, w, &a) || a.map_state != IsViewable) continue;
        const long area = static_cast<long>(a.width) * a.height;
        if (area <= bestArea) continue;
        Window child = 0;
        probe::Region r;
        if (!XTranslateCoordinates(display, w, window, 0, 0, &r.x, &r.y, &child)) continue;
        r.width = a.width;
        r.height = a.height;
        best = r;
        bestArea = area;
    }
    if (!bestArea) throw std::runtime_error("flat view: no canvas in the window");
    return best;
}

double activity(const probe::Rgb& p) {
    if (std::abs(p.r - WALL.r) <= WALL_TOLERANCE && std::abs(p.g - WALL.g) <= WALL_TOLERANCE &&
        std::abs(p.b - WALL.b) <= WALL_TOLERANCE)
        return -1;
    return std::fabs(p.r - CALM_RED);
}

std::vector<double> cellActivity(const probe::Picture& picture, const View& view, const std::vector<Cell>& cells) {
    std::vector<double> result;
    for (const Cell& cell : cells) {
        int cx = 0, cy = 0;
        view.pixelShowing(cell, cx, cy);
        const int reach = 2 + view.canvas().height / 60;  // a little more than a cell
        double sum = 0;
        long count = 0;
        for (int y = cy - reach; y <= cy + reach; ++y)
            for (int x = cx - reach; x <= cx + reach; ++x) {
                if (x < 0 || y < 0 || x >= picture.width() || y >= picture.height()) continue;
                const Cell at = view.shownAt(x, y);
                if (at.i != std::floor(cell.i) || at.j != std::floor(cell.j)) continue;
                const double a = activity(picture.at(x, y));
                if (a < 0) continue;
                sum += a;
                ++count;
            }
        result.push_back(count ? sum / count : 0.0);
    }
    return result;
}

Contrast nodalLines(const probe::Picture& picture, const View& view, Cell a, Cell b, bool opposite, double rmin,
                    double rmax, double rowMin, double rowMax, double sector) {
    const Cell mid{(a.i + b.i) / 2, (a.j + b.j) / 2};
    const double length = distance(a, b);
    const double ui = (b.i - a.i) / length, uj = (b.j - a.j) / length;
    Contrast c = contrast(picture, view, [&](const Cell& p) {
        if (p.j < rowMin || p.j > rowMax) return -1;
        const double r = distance(p, mid);
        if (r < rmin || r > rmax) return -1;
        if (std::fabs((p.i - mid.i) * ui + (p.j - mid.j) * uj) > r * sector) return -1;
        const double delta = std::fabs(distance(p, a) - distance(p, b)) / WAVELENGTH + (opposite ? 0.5 : 0.0);
        const double frac = delta - std::floor(delta);
        if (std::fabs(frac - 0.5) < BAND) return 0;
        if (frac < BAND || frac > 1 - BAND) return 1;
        return -1;
    });
    c.ratio = ratio(c.second, c.first);
    return c;
}

Contrast fan(const probe::Picture& picture, const View& view, Cell opening, double rmin, double rmax) {
    Contrast c = contrast(picture, view, [&](const Cell& p) {
        if (p.j < opening.j + 2) return -1;
        const double r = distance(p, opening);
        if (r < rmin || r > rmax) return -1;
        const double degrees = std::fabs(std::atan2(p.i - opening.i, p.j - opening.j)) * 180 / PI;
        if (degrees < FRONT_DEGREES) return 0;
        if (degrees > SIDE_FIRST_DEGREES && degrees < SIDE_LAST_DEGREES) return 1;
        return -1;
    });
    c.ratio = ratio(c.second, c.first);
    return c;
}

double ringCorrelation(const probe::Picture& picture, const View& view, Cell opening, double degrees, double rmin,
                       double rmax) {
    // The red's signed distance from calm water at a cell position.
    auto red = [&](const Cell& at) {
        // The pixel in the middle of the square where the cell nearest `at` shows.
        double x = 0, y = 0;
        view.pixelOf({at.i - 0.5, at.j + 0.5}, x, y);
        const int px = static_cast<int>(std::floor(x)), py = static_cast<int>(std::floor(y));
        if (px < 0 || py < 0 || px >= picture.width() || py >= picture.height())
            throw std::runtime_error("flat view: a ray leaves the picture");
        return picture.at(px, py).r - CALM_RED;
    };
    auto profile = [&](double radians) {
        std::vector<double> values;
        for (double r = rmin; r <= rmax; r += RAY_STEP)
            values.push_back(red({opening.i + r * std::sin(radians), opening.j + r * std::cos(radians)}));
        return values;
    };
    auto correlation = [](const std::vector<double>& a, const std::vector<double>& b) {
        double ma = 0, mb = 0;
        for (size_t k = 0; k < a.size(); ++k) ma += a[k], mb += b[k];
        ma /= a.size();
        mb /= b.size();
        double ab = 0, aa = 0, bb = 0;
        for (size_t k = 0; k < a.size(); ++k) {
            ab += (a[k] - ma) * (b[k] - mb);
            aa += (a[k] - ma) * (a[k] - ma);
            bb += (b[k] - mb) * (b[k] - mb);
        }
        return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
    };
    const std::vector<double> ahead = profile(0);
    const double side = degrees * PI / 180;
    return std::min(correlation(ahead, profile(-side)), correlation(ahead, profile(side)));
}

Contrast shadow(const probe::Picture& picture, const View& view, Cell source, double wallRow, double halfGap,
                double rmin, double rmax) {
    const double wallDistance = wallRow - source.j;
    Contrast c = contrast(picture, view, [&](const Cell& p) {
        if (p.j < wallRow + 2) return -1;
        const double rho = distance(p, source);
        if (rho < wallDistance + rmin || rho > wallDistance + rmax) return -1;
        const double widening = (p.j - source.j) / wallDistance, off = std::fabs(p.i - source.i);
        if (off < (halfGap - LIT_INSET) * widening) return 0;
        if (off > (halfGap + SHADOW_OUTSET) * widening + SHADOW_CLEARANCE) return 1;
        return -1;
    });
    c.ratio = ratio(c.first, c.second);
    return c;
}

namespace {

const char USAGE[] =
    "usage: plimo_probe flat canvas WINDOW\n"
    "       plimo_probe flat point CANVAS I,J...\n"
    "       plimo_probe flat cells|colour SOURCE CANVAS I,J...\n"
    "       plimo_probe flat watch WINDOW CANVAS LEVEL SECONDS I,J...\n"
    "       plimo_probe flat nodes SOURCE CANVAS I,J I,J same|opposite RMIN RMAX ROWMIN ROWMAX SECTOR\n"
    "       plimo_probe flat fan SOURCE CANVAS I,J RMIN RMAX\n"
    "       plimo_probe flat rings SOURCE CANVAS I,J DEGREES RMIN RMAX\n"
    "       plimo_probe flat shadow SOURCE CANVAS I,J WALLROW HALFGAP RMIN RMAX";
Cell parseCell(const std::string& text) {
    Cell c;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%lf,%lf%c", &c.i, &c.j, &tail) != 2) throw std::invalid_argument("bad cell (want I,J): " + text);
    return c;
}

double number(const std::string& text) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end) throw std::invalid_argument("bad number: " + text);
    return v;
}

void print(const Contrast& c) { std::printf("%.1f %.1f %.2f\n", c.first, c.second, c.ratio); }

/// Pause between two looks at the screen while watching.
constexpr std::chrono::milliseconds WATCH_INTERVAL{10};

// Looks at the canvas of `window` until one of `cells` shows more than `level`
// of activity (0: printed with the activities) or `seconds` pass (1). One
// process for the whole wait, so the moment is seen within milliseconds even
// on a busy machine, where starting a process per look takes tenths of a second.
int watch(Window window, const probe::Region& canvas, double level, double seconds, const std::vector<Cell>& cells) {
    Display* d = probe::display();
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    do {
        const probe::Region at = probe::windowArea(d, window);
        const probe::Region grabbed{at.x + canvas.x, at.y + canvas.y, canvas.width, canvas.height};
        const probe::Picture picture = probe::Picture::grab(d, grabbed);
        const View view({0, 0, canvas.width, canvas.height});
        const std::vector<double> a = cellActivity(picture, view, cells);
        if (*std::max_element(a.begin(), a.end()) > level) {
            for (size_t k = 0; k < a.size(); ++k) std::printf(k ? " %.1f" : "%.1f", a[k]);
            std::printf("\n");
            return 0;
        }
        std::this_thread::sleep_for(WATCH_INTERVAL);
    } while (std::chrono::steady_clock::now() < end);
    std::fprintf(stderr, "plimo_probe: no wave at the watched cells within %g s\n", seconds);
    return 1;
}

}  // namespace

int command(const std::vector<std::string>& args) {
    const std::string verb = args.empty() ? "" : args[0];
    const size_t n = args.size();
    if (verb == "canvas" && n == 2) {
        const probe::Region r = findCanvas(probe::display(), probe::parseWindow(args[1]));
        std::printf("%dx%d+%d+%d\n", r.width, r.height, r.x, r.y);
        return 0;
    }
    if (verb == "point" && n >= 3) {
        const View view(probe::parseRegion(args[1]));
        for (size_t k = 2; k < n; ++k) {
            double x = 0, y = 0;
            view.pixelOf(parseCell(args[k]), x, y);
            std::printf(k == 2 ? "%d %d" : " %d %d", static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
        }
        std::printf("\n");
        return 0;
    }
    if (verb == "watch" && n >= 6) {
        std::vector<Cell> cells;
        for (size_t k = 5; k < n; ++k) cells.push_back(parseCell(args[k]));
        return watch(probe::parseWindow(args[1]), probe::parseRegion(args[2]), number(args[3]), number(args[4]), cells);
    }
    if (n < 4) throw std::invalid_argument(USAGE);
    const probe::Picture picture = probe::pictureOf(args[1]);
    const View view(probe::parseRegion(args[2]));
    if (verb == "cells" || verb == "colour") {
        std::vector<Cell> cells;
        for (size_t k = 3; k < n; ++k) cells.push_back(parseCell(args[k]));
        if (verb == "cells") {
            const std::vector<double> a = cellActivity(picture, view, cells);
            for (size_t k = 0; k < a.size(); ++k) std::printf(k ? " %.1f" : "%.1f", a[k]);
        } else {
            for (size_t k = 0; k < cells.size(); ++k) {
                int x = 0, y = 0;
                view.pixelShowing(cells[k], x, y);
                const probe::Rgb c = picture.at(x, y);
                std::printf(k ? " srgb(%d,%d,%d)" : "srgb(%d,%d,%d)", c.r, c.g, c.b);
            }
        }
        std::printf("\n");
        return 0;
    }
    if (verb == "nodes" && n == 11) {
        if (args[5] != "same" && args[5] != "opposite") throw std::invalid_argument(USAGE);
        print(nodalLines(picture, view, parseCell(args[3]), parseCell(args[4]), args[5] == "opposite", number(args[6]),
                         number(args[7]), number(args[8]), number(args[9]), number(args[10])));
        return 0;
    }
    if (verb == "fan" && n == 6) {
        print(fan(picture, view, parseCell(args[3]), number(args[4]), number(args[5])));
        return 0;
    }
    if (verb == "rings" && n == 7) {
        std::printf("%.2f\n", ringCorrelation(picture, view, parseCell(args[3]), number(args[4]), number(args[5]),
                                              number(args[6])));
        return 0;
    }
    if (verb == "shadow" && n == 8) {
        print(shadow(picture, view, parseCell(args[3]), number(args[4]), number(args[5]), number(args[6]), number(args[7])));
        return 0;
    }
    throw std::invalid_argument(USAGE);
}

}  // namespace flat
